#pragma once
// The print server of the print tests: the private cupsd of tests/print/cups-server.sh, which
// `./run test` starts before the tests and stops after them. Its two virtual PDF queues write the PDF
// of every job into the server's folder, where a test reads back what went to "paper".
//
// CTest gives the print tests the server's environment (R20_CUPS_DIR, CUPS_SERVER, CUPS_SERVERROOT);
// without a running server they skip with the reason the script left.
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTest>

namespace printtest {

// The server's default queue: A4, prints to the paper's edge.
inline const QString kInspecao = QStringLiteral("Inspecao");
// Like an office laser printer: Letter unless the job asks for another paper, 12 pt margins.
inline const QString kExpedicao = QStringLiteral("Expedicao");

// Refuses every job ("em manutenção").
inline const QString kManutencao = QStringLiteral("Manutencao");

// Why the print tests cannot run here; empty when the server runs with its three queues.
QString serverProblem();

struct Job {
    int id = 0;
    QString queue;
    QString title;
};

// Every job the server has taken, in the order taken (any state).
QList<Job> jobs();
// The jobs taken after the job `lastId` (0: all) with this title.
QList<Job> jobsAfter(int lastId, const QString &title);
int lastJobId();

// Waits until job `id` is done (two minutes at most) and returns the PDF the virtual printer wrote for
// it; empty, with `error` saying what happened to the job, when there is none.
QString printedPdf(int id, QString *error);

// The text of each page (pdftotext -layout), with runs of blanks made one and blank lines dropped:
// the same page printed and exported reads the same.
QStringList pageTexts(const QString &pdf);
// The size of each page, in points.
QList<QSizeF> pageSizes(const QString &pdf);
// The fonts of the file that are not embedded (pdffonts).
QStringList fontsNotEmbedded(const QString &pdf);

struct Word {
    QString text;
    QRectF box;  // points from the page's top left corner
};
// The words of one page (1-based) with their boxes (pdftotext -bbox).
QList<Word> words(const QString &pdf, int page);

}  // namespace printtest

// Skips the test, with the reason, when the print server is not running.
#define R20_REQUIRE_PRINT_SERVER()                                               \
    do {                                                                         \
        const QString r20Problem = printtest::serverProblem();                  \
        if (!r20Problem.isEmpty()) QSKIP(qPrintable(r20Problem));               \
    } while (false)
