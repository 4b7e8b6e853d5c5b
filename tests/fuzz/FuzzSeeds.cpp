// r20-fuzz-seeds OUTDIR [CAPTURED-STATEMENTS-FILE]: the fuzzers' starting corpora, from what the
// project itself writes: report archives written by the archive device, the demo's connection text
// (and its variants in other line ends and encodings), and the SQL the library sends (the statements
// the tests captured, when their file is given, and the session's own statements).
#include "platform/EightBitText.h"
#include "platform/report/Archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>

using namespace platform::report;

namespace {

// Ends the program with status 1 if the file cannot be opened or takes fewer bytes than given, so
// a script never goes on with half a corpus. An existing file of that name is overwritten.
void write(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "r20-fuzz-seeds: não foi possível gravar %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A document with what archives hold: several fonts, a picture, texts, lines and boxes.
Document sampleDocument(int pages)
{
    Document doc;
    doc.title = QStringLiteral("Semente");
    // Fonts and pictures are held once by the document, and the page items refer to them by index.
    // Both are registered before the pages that use them.
    const int regular = doc.fontIndex(FontSpec{});
    const int bold = doc.fontIndex(FontSpec{QStringLiteral("Arial"), 12, true, false});
    // The picture is twice as wide as it is high, like the 40 by 20 rectangle it is placed in, so
    // it keeps its proportions.
    QImage logo(24, 12, QImage::Format_RGB32);
    logo.fill(QColor(30, 90, 160));
    const int picture = doc.imageIndex(logo);
    for (int p = 0; p < pages; ++p) {
        Page page;
        PageItem image;
        image.kind = ItemKind::Image;
        image.image = picture;
        image.rect = QRectF(10, 10, 40, 20);
        page.items.append(image);
        for (int line = 0; line < 5; ++line) {
            PageItem text;
            text.font = quint16(line == 0 ? bold : regular);
            text.rect = QRectF(10, 40 + line * 5, 150, 4.5);
            text.origin = QPointF(10, 43.5 + line * 5);
            text.text = QStringLiteral("OP %1 — linha %2: 1.234,500 kg").arg(p + 1).arg(line);
            text.flags = line == 4 ? PageItem::PageNumber | PageItem::AlignRight : 0;
            page.items.append(text);
        }
        PageItem rule;
        rule.kind = ItemKind::Line;
        rule.penWidth = 0.3f;
        // A rectangle of height 0 describes a horizontal line, here from x 10 to x 200 at y 70.
        rule.rect = QRectF(10, 70, 190, 0);
        page.items.append(rule);
        PageItem box;
        box.kind = ItemKind::Rect;
        box.color = 0xffdddddd;
        box.rect = QRectF(10, 75, 190, 6);
        page.items.append(box);
        doc.addPage(page);
    }
    doc.complete = true;
    return doc;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: r20-fuzz-seeds PASTA [ARQUIVO-DE-COMANDOS-CAPTURADOS]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));

    // One archive with a single page and one with several, so that mutations also start from a
    // file with more than one page.
    for (const int pages : {1, 3}) {
        const QString path = out.filePath(QStringLiteral("archive/relatorio-%1.raf").arg(pages));
        QDir().mkpath(out.filePath(QStringLiteral("archive")));
        ArchiveDevice device(path);
        writeDocument(sampleDocument(pages), device);
    }

    const QByteArray demo = readAll(QStringLiteral(R20_DEMO_CONNECTION_FILE));
    const QString connection = out.filePath(QStringLiteral("connection_text"));
    write(connection, QStringLiteral("demo.txt"), demo);
    // replace() changes the array in place, so lf holds the converted text after the write and can
    // serve as the source for cr. Starting cr from demo instead would turn each "\r\n" into
    // "\r\r", an extra empty line.
    QByteArray lf = demo;
    write(connection, QStringLiteral("demo-lf.txt"), lf.replace("\r\n", "\n"));
    QByteArray cr = lf;
    write(connection, QStringLiteral("demo-cr.txt"), cr.replace('\n', '\r'));
    // Adds a letter that is one byte in ISO-8859-1 and is not valid UTF-8 there, and a company
    // number too large for a double.
    write(connection, QStringLiteral("latin1.txt"),
          platform::toEightBit(QString::fromUtf8(demo) + QStringLiteral("PASSWORD=Açougue\r\nDEFAULT COMPANY=1e999\r\n"),
                               "ISO-8859-1"));

    // Between them these have PL/SQL blocks, bound parameters in both cases, a line break, string
    // literals, an empty string and a comment.
    QStringList statements = {
        QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY ZR20K7QX4M9WT2B8NV5HC3LJ6PD1F"),
        QStringLiteral("BEGIN ZELTA.SET_NLS_PARAMETERS; END;"),
        QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;"),
        QStringLiteral("SELECT LOGOTIPO FROM ZELTA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = ZELTA.PKG_ZELTA.GET_EMPRESA"),
        QStringLiteral("SELECT CASE WHEN :A IS NULL THEN 'x' || TO_CHAR(SYSDATE, 'DD/MM/YYYY') ELSE NVL(:b, '') END "
                       "FROM DUAL WHERE 1 = 1 /* Clausula WHERE */ ORDER BY 1 DESC"),
    };
    // The captured statements come after the five above, and repeats are dropped, so the first new
    // one becomes sql-0005.sql.
    if (argc > 2) {
        const QString captured = QString::fromUtf8(readAll(QString::fromLocal8Bit(argv[2])));
        for (const QString &statement : captured.split(QStringLiteral("\n/*--statement--*/\n"), Qt::SkipEmptyParts))
            if (!statements.contains(statement)) statements << statement;
    }
    // Both targets read SQL text, so each gets the full set in its own folder. The folder name
    // must match the target's name.
    for (const char *target : {"rewriter", "param_scanner"})
        for (int i = 0; i < statements.size(); ++i)
            write(out.filePath(QLatin1String(target)), QStringLiteral("sql-%1.sql").arg(i, 4, 10, QLatin1Char('0')),
                  statements[i].toUtf8());
    // Only the SQL count is computed. The 2 and the 4 stand for the page counts and the connection
    // texts written above, and must be changed along with them.
    std::printf("Sementes em %s: %lld comandos SQL, 2 arquivos de relatório, 4 textos de conexão.\n",
                qPrintable(out.path()), qint64(statements.size()));
    return 0;
}
