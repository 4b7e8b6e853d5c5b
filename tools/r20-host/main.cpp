// r20-host: a host program for libr20.so. Loads the library, hands it the connection text, selects a
// company when asked, shows the R20 report form and releases the library, as the ERP host does.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>

namespace {
using DBSyncXEFn = int (*)(std::uint32_t, std::uint32_t, const char *);
using SetEmpresaFn = int (*)(double);
using ShowFn = int (*)(std::uint32_t, std::uint8_t);
using LibExitFn = int (*)();
using LastErrorFn = const char *(*)();

struct Library {
    void *handle = nullptr;
    DBSyncXEFn dbSync = nullptr;
    SetEmpresaFn setEmpresa = nullptr;
    ShowFn show = nullptr;
    LibExitFn libExit = nullptr;
    LastErrorFn lastError = nullptr;
};

QTextStream err(stderr);
QTextStream out(stdout);

bool fail(const Library &lib, const char *step)
{
    err << "r20-host: " << step << " falhou: " << QString::fromUtf8(lib.lastError()) << Qt::endl;
    return false;
}

template <typename Fn>
Fn symbol(void *handle, const char *name)
{
    return reinterpret_cast<Fn>(dlsym(handle, name));
}
}  // namespace

int main(int argc, char **argv)
{
    // A host that shows the report has a Qt application of its own, which the library then uses; with
    // --no-show there is none, as in a host that is no Qt program, and the library makes its own.
    bool wantsWindow = true;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--no-show" || QByteArray(argv[i]) == "--help" || QByteArray(argv[i]) == "-h")
            wantsWindow = false;
    std::unique_ptr<QApplication> app;
    if (wantsWindow) app = std::make_unique<QApplication>(argc, argv);
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Carrega libr20.so e chama as suas funções na ordem do ERP: DBSyncXE com o texto de conexão, "
        "SetEmpresa (se --empresa), Ex_F_RRastreabilidadeSinteseDesossaV6 (modal, ou --modeless: o laço de "
        "eventos roda até a última janela fechar) e LibExit. Em caso de falha, escreve a mensagem da "
        "biblioteca na saída de erro e termina com código diferente de zero."));
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Mostra esta ajuda.")});
    parser.addOption({QStringLiteral("lib"), QStringLiteral("Caminho da biblioteca (padrão: libr20.so ao lado do programa)."), QStringLiteral("arquivo")});
    parser.addOption({QStringLiteral("conn"), QStringLiteral("Arquivo com o texto de conexão (linhas NOME=valor); - lê da entrada padrão."), QStringLiteral("arquivo"), QStringLiteral("-")});
    parser.addOption({QStringLiteral("empresa"), QStringLiteral("Código da empresa para SetEmpresa depois da conexão."), QStringLiteral("código")});
    parser.addOption({QStringLiteral("modeless"), QStringLiteral("Mostra o relatório sem modo e roda o laço de eventos até a última janela fechar.")});
    parser.addOption({QStringLiteral("no-show"), QStringLiteral("Não mostra o relatório: conecta, seleciona a empresa e libera a biblioteca.")});
    if (!parser.parse(arguments)) {
        err << "r20-host: " << parser.errorText() << Qt::endl;
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        // The help names the program after the application's first argument: one without a window.
        const QCoreApplication helpApp(argc, argv);
        out << parser.helpText();
        return 0;
    }

    const QString libPath = parser.isSet(QStringLiteral("lib"))
                                ? parser.value(QStringLiteral("lib"))
                                : QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath() + QStringLiteral("/libr20.so");

    QFile connFile;
    const QString connName = parser.value(QStringLiteral("conn"));
    const bool opened = connName == QLatin1String("-") ? connFile.open(stdin, QIODevice::ReadOnly)
                                                        : (connFile.setFileName(connName), connFile.open(QIODevice::ReadOnly));
    if (!opened) {
        err << "r20-host: não foi possível ler o texto de conexão de " << connName << ": " << connFile.errorString() << Qt::endl;
        return 2;
    }
    const QByteArray connectionText = connFile.readAll();  // bytes in the host's code page, as the ERP passes them

    Library lib;
    lib.handle = dlopen(QFile::encodeName(libPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib.handle) {
        err << "r20-host: não foi possível carregar " << libPath << ": " << dlerror() << Qt::endl;
        return 2;
    }
    lib.dbSync = symbol<DBSyncXEFn>(lib.handle, "DBSyncXE");
    lib.setEmpresa = symbol<SetEmpresaFn>(lib.handle, "SetEmpresa");
    lib.show = symbol<ShowFn>(lib.handle, "Ex_F_RRastreabilidadeSinteseDesossaV6");
    lib.libExit = symbol<LibExitFn>(lib.handle, "LibExit");
    lib.lastError = symbol<LastErrorFn>(lib.handle, "R20UltimoErro");
    if (!lib.dbSync || !lib.setEmpresa || !lib.show || !lib.libExit || !lib.lastError) {
        err << "r20-host: " << libPath << " não exporta as funções do relatório R20." << Qt::endl;
        return 2;
    }

    bool ok = lib.dbSync(0, 0, connectionText.constData()) == 0 || fail(lib, "DBSyncXE");
    if (ok) out << "Conectado." << Qt::endl;
    if (ok && parser.isSet(QStringLiteral("empresa"))) {
        bool numeric = false;
        const double company = parser.value(QStringLiteral("empresa")).toDouble(&numeric);
        if (!numeric) {
            err << "r20-host: código de empresa inválido: " << parser.value(QStringLiteral("empresa")) << Qt::endl;
            ok = false;
        } else {
            ok = lib.setEmpresa(company) == 0 || fail(lib, "SetEmpresa");
            if (ok) out << "Empresa " << company << " selecionada." << Qt::endl;
        }
    }
    if (ok && !parser.isSet(QStringLiteral("no-show"))) {
        const bool modeless = parser.isSet(QStringLiteral("modeless"));
        ok = lib.show(0, modeless ? 0 : 1) == 0 || fail(lib, "Ex_F_RRastreabilidadeSinteseDesossaV6");
        if (ok && modeless) app->exec();
    }
    const bool released = lib.libExit() == 0 || fail(lib, "LibExit");
    out << (ok && released ? "Biblioteca liberada." : "Biblioteca liberada após falha.") << Qt::endl;
    dlclose(lib.handle);  // the library releases what it still owns while the application is alive
    app.reset();
    return ok && released ? 0 : 1;
}
