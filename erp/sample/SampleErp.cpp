#include "erp/sample/SampleErp.h"

#include "erp/ErpFolder.h"
#include "erp/ErpSchema.h"
#include "erp/sample/SampleModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace erp::sample {

using platform::db::DbError;

namespace {

// A schema file and the journal files SQLite may leave beside it.
QStringList filesOf(const QString &folder, const QString &schema)
{
    const QString file = ErpFolder::schemaFile(folder, schema);
    return {file, file + QStringLiteral("-journal"), file + QStringLiteral("-wal"), file + QStringLiteral("-shm")};
}

void removeSchemaFiles(const QString &folder)
{
    for (const QString &schema : storedSchemas()) {
        for (const QString &file : filesOf(folder, schema)) {
            if (QFileInfo::exists(file) && !QFile::remove(file))
                throw DbError(QStringLiteral("Não foi possível remover %1.").arg(file));
        }
    }
}

void prepareFolder(const SampleOptions &options)
{
    const QFileInfo info(options.folder);
    if (options.folder.isEmpty())
        throw DbError(QStringLiteral("Informe a pasta do banco a criar."));
    if (info.exists() && !info.isDir())
        throw DbError(QStringLiteral("%1 não é uma pasta.").arg(options.folder));
    if (!QDir().mkpath(options.folder))
        throw DbError(QStringLiteral("Não foi possível criar a pasta %1.").arg(options.folder));

    QStringList existing;
    for (const QString &schema : storedSchemas()) {
        if (QFileInfo::exists(ErpFolder::schemaFile(options.folder, schema)))
            existing << schema + QStringLiteral(".db");
    }
    if (!existing.isEmpty() && !options.force)
        throw DbError(QStringLiteral("A pasta %1 já contém um banco do ERP (%2).")
                          .arg(options.folder, existing.join(QStringLiteral(", "))));
    removeSchemaFiles(options.folder);
}

void fill(const SampleOptions &options)
{
    ErpFolder erp(options.folder, ErpFolder::Mode::Create);
    // Bulk load: the folder is new and nobody else uses it until the generation is done.
    for (const QString &schema : storedSchemas())
        execSql(erp.handle(), QStringLiteral("PRAGMA %1.journal_mode = MEMORY; PRAGMA %1.synchronous = OFF; "
                                             "PRAGMA %1.cache_size = -65536").arg(schema));
    erp.begin();
    for (const QString &schema : storedSchemas())
        execSql(erp.handle(), schemaDdl(schema));
    SampleContext context{erp.handle(), options};
    for (const auto &module : sampleModules()) {
        try {
            module->generate(context);
        } catch (const DbError &error) {
            throw DbError(QStringLiteral("Módulo %1: %2").arg(module->name(), error.message()), error.statement(),
                          error.nativeCode());
        }
    }
    erp.commit();
    // Statistics for the query planner, as a DBA would gather them (whole indexes: sampled figures
    // mislead the planner on a year of production).
    if (options.progress) options.progress(QStringLiteral("Estatísticas do otimizador..."));
    execSql(erp.handle(), QStringLiteral("ANALYZE"));
}

}  // namespace

void generateSampleErp(const SampleOptions &options)
{
    prepareFolder(options);
    try {
        fill(options);
    } catch (...) {
        try {
            removeSchemaFiles(options.folder);
        } catch (const DbError &) {
            // The generation's own error is the one to report.
        }
        throw;
    }
}

}  // namespace erp::sample
