// The functions the ERP host calls, as r20.h declares them. Each runs the operation on the caller's
// thread and never lets an exception out: on failure it keeps the message (R20UltimoErro) and returns
// a non-zero status.
#include "r20.h"

#include "host/LibraryLifecycle.h"
#include "platform/EightBitText.h"
#include "platform/db/DbTypes.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>

// A definition that differs from its declaration in r20.h is a C function declared twice: an error.
#define R20_EXPORT extern "C"

namespace {
QByteArray g_lastError;

int guarded(const std::function<void()> &operation)
{
    QString message;
    try {
        operation();
        g_lastError.clear();
        return 0;
    } catch (const platform::Error &e) {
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

R20_EXPORT int R20ExportaRelatorio(const char *filtros, const char *arquivo, int *paginas)
{
    return guarded([&] {
        const int escritas = host::exportaR20(filtros ? QString::fromLocal8Bit(filtros) : QString(),
                                              arquivo ? QFile::decodeName(arquivo) : QString());
        if (paginas) *paginas = escritas;
    });
}

R20_EXPORT int R20ImprimeRelatorio(const char *filtros, const char *fila, int *paginas)
{
    return guarded([&] {
        const int impressas = host::imprimeR20(filtros ? QString::fromLocal8Bit(filtros) : QString(),
                                               fila ? QString::fromLocal8Bit(fila) : QString());
        if (paginas) *paginas = impressas;
    });
}

R20_EXPORT int R20ConverteArquivo(const char *arquivoRaf, const char *arquivoPdf, int *paginas)
{
    return guarded([&] {
        const int escritas = host::converteArquivoR20(arquivoRaf ? QFile::decodeName(arquivoRaf) : QString(),
                                                      arquivoPdf ? QFile::decodeName(arquivoPdf) : QString());
        if (paginas) *paginas = escritas;
    });
}

R20_EXPORT int R20AbreArquivo(const char *arquivoRaf)
{
    return guarded([&] { host::abreArquivoR20(arquivoRaf ? QFile::decodeName(arquivoRaf) : QString()); });
}

R20_EXPORT int LibExit()
{
    return guarded([] { host::libExit(); });
}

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
