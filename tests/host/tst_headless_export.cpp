// The report without a window through the library's operations, as r20-host --exportar and
// --converter reach them: while a PDF, an archive or a workbook is written, no widget is made, and
// the only widgets there are the library's hidden owner and what it owns from start-up.
#include "support/ErpTestFolder.h"
#include "host/LibraryLifecycle.h"
#include "support/WidgetCreations.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {
const QString kDia = QStringLiteral("dtDataInicio=05/03/2024\ndtDataFim=05/03/2024\n");

erp::sample::SampleOptions umDia()
{
    erp::sample::SampleOptions options;
    options.days = 1;
    options.ordersPerDay = 2;
    options.lotsPerOrder = 6;
    options.weighingsPerOrder = 4;
    return options;
}

// Widgets that are neither the owner window nor inside it.
QStringList foraDoDono()
{
    QStringList fora;
    for (QWidget *w : QApplication::allWidgets()) {
        const QObject *o = w;
        while (o && o != host::ownerWindow()) o = o->parent();
        if (!o) fora << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    }
    return fora;
}
}  // namespace

class TestHeadlessExport : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ErpTestFolder> erp;
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        erp = std::make_unique<testsupport::ErpTestFolder>(umDia());
        host::dbSyncXE(erp->connectionText());
        QVERIFY(host::ownerWindow());
        QVERIFY2(foraDoDono().isEmpty(), qPrintable(foraDoDono().join(", ")));
    }

    void noWidget_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<int>("paginas");
        QTest::newRow("pdf") << "dia.pdf" << 2;
        QTest::newRow("archive") << "dia.raf" << 2;
        QTest::newRow("workbook") << "dia.xlsx" << 0;
        QTest::newRow("archive into pdf") << "convertido.pdf" << 2;
    }
    void noWidget()
    {
        QFETCH(QString, arquivo);
        QFETCH(int, paginas);
        const QString path = dir.filePath(arquivo);
        const testsupport::WidgetCreations made;
        const int written = arquivo.startsWith(QLatin1String("convertido"))
                                ? host::converteArquivoR20(dir.filePath(QStringLiteral("dia.raf")), path)
                                : host::exportaR20(kDia, path);
        QCOMPARE(written, paginas);
        QVERIFY(QFileInfo(path).size() > 0);
        QVERIFY2(made.count() == 0, qPrintable(made.describe()));
        QVERIFY2(foraDoDono().isEmpty(), qPrintable(foraDoDono().join(", ")));
    }

    // The check sees a widget when one is made (a form would be): it cannot pass for want of looking.
    void aWidgetMadeIsSeen()
    {
        const testsupport::WidgetCreations made;
        { QWidget janela; }
        QCOMPARE(made.count(), 1);
    }

    void cleanupTestCase() { host::libExit(); }
};

QTEST_MAIN(TestHeadlessExport)
#include "tst_headless_export.moc"
