// The functions the ERP host calls. Each runs the operation on the caller's thread and never lets an
// exception out: on failure it keeps the message (R20UltimoErro) and returns a non-zero status.
#include "host/LibraryLifecycle.h"
#include "platform/EightBitText.h"
#include "platform/db/DbTypes.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>

#define R20_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
QByteArray g_lastError;

int guarded(const std::function<void()> &operation)
{
    QString message;
    try {
        operation();
        g_lastError.clear();
        return 0;
    } catch (const platform::db::DbError &e) {
        message = e.message();
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Erro desconhecido na biblioteca do relatório R20.");
    }
    if (message.isEmpty()) message = QStringLiteral("Erro sem mensagem na biblioteca do relatório R20.");
    g_lastError = message.toUtf8();
    return 1;
}
}  // namespace

R20_EXPORT int DBSyncXE(std::uint32_t, std::uint32_t, const char *connectionText)
{
    return guarded([&] {
        // In the host's 8-bit encoding, as it reads and writes its own texts.
        const QString text = connectionText ? platform::fromEightBit(QByteArray(connectionText)) : QString();
        host::dbSyncXE(text);
    });
}

R20_EXPORT int SetEmpresa(double codigo_empresa)
{
    return guarded([&] { host::setEmpresa(codigo_empresa); });
}

R20_EXPORT int Ex_F_RRastreabilidadeSinteseDesossaV6(std::uint32_t, std::uint8_t modal)
{
    return guarded([&] { host::showR20(modal != 0); });
}

// Writes the R20 report to a file without any window: the filters as "name=value" lines (see the
// README), the file's extension picks PDF (.pdf) or the report archive (.raf). `paginas`, when given,
// receives the number of pages written.
R20_EXPORT int R20ExportaRelatorio(const char *filtros, const char *arquivo, int *paginas)
{
    return guarded([&] {
        const int escritas = host::exportaR20(filtros ? QString::fromLocal8Bit(filtros) : QString(),
                                              arquivo ? QFile::decodeName(arquivo) : QString());
        if (paginas) *paginas = escritas;
    });
}

// Prints the R20 report without any window on a printer queue of the system ("Default" or empty: the
// default queue), with the same filter lines as R20ExportaRelatorio. `paginas`, when given, receives
// the number of pages printed. A queue that does not exist fails before any query, naming it.
R20_EXPORT int R20ImprimeRelatorio(const char *filtros, const char *fila, int *paginas)
{
    return guarded([&] {
        const int impressas = host::imprimeR20(filtros ? QString::fromLocal8Bit(filtros) : QString(),
                                               fila ? QString::fromLocal8Bit(fila) : QString());
        if (paginas) *paginas = impressas;
    });
}

// Writes a report archive (.raf) as a PDF file, without any window and without a database.
R20_EXPORT int R20ConverteArquivo(const char *arquivoRaf, const char *arquivoPdf, int *paginas)
{
    return guarded([&] {
        const int escritas = host::converteArquivoR20(arquivoRaf ? QFile::decodeName(arquivoRaf) : QString(),
                                                      arquivoPdf ? QFile::decodeName(arquivoPdf) : QString());
        if (paginas) *paginas = escritas;
    });
}

// Shows a report archive (.raf) in the preview window, modally, as it was generated; no database.
R20_EXPORT int R20AbreArquivo(const char *arquivoRaf)
{
    return guarded([&] { host::abreArquivoR20(arquivoRaf ? QFile::decodeName(arquivoRaf) : QString()); });
}

R20_EXPORT int LibExit()
{
    return guarded([] { host::libExit(); });
}

// The message of the last failed call, UTF-8, empty after a call that succeeded. Valid until the
// next call into the library.
R20_EXPORT const char *R20UltimoErro()
{
    return g_lastError.constData();
}

namespace {
__attribute__((constructor)) void loadLibrary()
{
    host::atLoad();
}

// The library leaves the process (unloaded, or the process exits).
__attribute__((destructor)) void unloadLibrary()
{
    try {
        host::unload();
    } catch (...) {
    }
}
}  // namespace
