#pragma once
// A throw-away schema folder for the embedded engine's tests: one SQLite file per schema, written
// with SQLite directly (as the ERP's own tools would), in a temporary directory.
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

class SchemaFolderFixture {
public:
    QString path() const { return m_dir.path(); }

    // Creates <schema>.db and runs the statements in it (plain SQLite SQL).
    void createSchema(const QString &schema, const QStringList &statements) const
    {
        sqlite3 *db = nullptr;
        const QByteArray file = (m_dir.path() + QLatin1Char('/') + schema + QStringLiteral(".db")).toUtf8();
        QVERIFY2(sqlite3_open(file.constData(), &db) == SQLITE_OK, sqlite3_errmsg(db));
        for (const QString &sql : statements) {
            char *error = nullptr;
            const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
            const QByteArray message = error ? QByteArray(error) : QByteArray();
            sqlite3_free(error);
            QVERIFY2(rc == SQLITE_OK, (sql + QStringLiteral(": ") + QString::fromUtf8(message)).toUtf8().constData());
        }
        sqlite3_close(db);
    }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile f(m_dir.path() + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private:
    QTemporaryDir m_dir;
};
