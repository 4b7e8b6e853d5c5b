#pragma once
// A PDF's outline (bookmarks) as another program reads it: qpdf's JSON, flattened in reading order.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace testsupport {

struct PdfOutlineEntry {
    int level = 0;
    QString title;
    int page = 0;  // 1-based; 0 when qpdf cannot tell
    bool open = false;
};

inline bool haveQpdf() { return !QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty(); }

inline void flattenOutline(const QJsonArray &items, int level, QList<PdfOutlineEntry> &out)
{
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        out.append({level, item.value(QStringLiteral("title")).toString(), item.value(QStringLiteral("destpageposfrom1")).toInt(),
                    item.value(QStringLiteral("open")).toBool()});
        flattenOutline(item.value(QStringLiteral("kids")).toArray(), level + 1, out);
    }
}

// Empty and `error` set when qpdf fails or says something on its standard error.
inline QList<PdfOutlineEntry> readPdfOutline(const QString &path, QString *error = nullptr)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), path});
    qpdf.waitForFinished(120000);
    const QByteArray err = qpdf.readAllStandardError();
    QList<PdfOutlineEntry> entries;
    if (qpdf.exitCode() != 0 || !err.isEmpty()) {
        if (error) *error = QString::fromUtf8(err);
        return entries;
    }
    const QJsonObject json = QJsonDocument::fromJson(qpdf.readAllStandardOutput()).object();
    flattenOutline(json.value(QStringLiteral("outlines")).toArray(), 0, entries);
    return entries;
}

// What `qpdf --check` says; empty when the file is sound.
inline QString qpdfCheck(const QString &path)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    qpdf.waitForFinished(120000);
    const QString err = QString::fromUtf8(qpdf.readAllStandardError());
    if (qpdf.exitCode() == 0 && err.isEmpty()) return {};
    return QString::fromUtf8(qpdf.readAllStandardOutput()) + err;
}

}  // namespace testsupport
