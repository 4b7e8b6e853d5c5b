// r20-host: a host program for libr20.so. Loads the library, hands it the connection text, selects a
// company when asked, shows the R20 report form and releases the library, as the ERP host does.
#include "r20.h"

#include "platform/ProcessLocale.h"
#include "platform/QtTranslations.h"
#include "platform/QuietStartup.h"
#include "platform/SystemReason.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <optional>
#include <tuple>

namespace {
// The library's functions, looked up by name, with the types r20.h declares.
struct Library {
    void *handle = nullptr;
    decltype(&DBSyncXE) dbSync = nullptr;
    decltype(&SetEmpresa) setEmpresa = nullptr;
    decltype(&Ex_F_RRastreabilidadeSinteseDesossaV6) show = nullptr;
    decltype(&LibExit) libExit = nullptr;
    decltype(&R20UltimoErro) lastError = nullptr;
    decltype(&R20ExportaRelatorio) exportReport = nullptr;
    decltype(&R20ConverteArquivo) convertArchive = nullptr;
    decltype(&R20AbreArquivo) openArchive = nullptr;
    decltype(&R20ImprimeRelatorio) printReport = nullptr;
};

// The library beside the program (the build tree), else where the package installs it relative to
// the program, else the system's library path.
QString defaultLibrary()
{
    const QString folder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    for (const QString &candidate : {folder + QStringLiteral("/libr20.so"), folder + QStringLiteral("/" R20_INSTALLED_LIBRARY)})
        if (QFileInfo::exists(candidate)) return candidate;
    return QFileInfo(QStringLiteral(R20_INSTALLED_LIBRARY)).fileName();
}

// The whole of a file's bytes, or of standard input for "-".
bool readInput(const QString &name, QByteArray &bytes, QString &error)
{
    QFile file;
    const bool opened = name == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : (file.setFileName(name), file.open(QIODevice::ReadOnly));
    if (!opened) {
        error = platform::portugueseReason(file.errorString());
        return false;
    }
    bytes = file.readAll();
    return true;
}

// The library takes texts as C strings, which end at a NUL byte: what follows one would be dropped
// without a word. The line it stands on, counted from 1; 0 when there is none.
int lineOfNulByte(const QByteArray &bytes)
{
    const qsizetype at = bytes.indexOf('\0');
    return at < 0 ? 0 : int(bytes.left(at).count('\n')) + 1;
}

QTextStream err(stderr);
QTextStream out(stdout);

bool fail(const Library &lib, const char *step)
{
    err << "r20-host: " << step << " falhou: " << QString::fromUtf8(lib.lastError()) << Qt::endl;
    return false;
}

// Ends the event loop once no window of the process shows any more, in place of Qt's own rule. That
// rule counts no window of the library's hidden owner: closing the form (Sair, the title bar) left the
// loop running and LibExit never called, while closing a preview, a window of its own, ended the
// loop with the form still open.
class EndWithTheLastWindow : public QObject {
public:
    EndWithTheLastWindow()
    {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            QMetaObject::invokeMethod(this, [] {  // once the hide is done, and what it set off
                const QWidgetList windows = QApplication::topLevelWidgets();
                if (std::none_of(windows.begin(), windows.end(), [](QWidget *w) { return w->isVisible(); }))
                    QCoreApplication::quit();
            }, Qt::QueuedConnection);
        return false;
    }
};

template <typename Fn>
Fn symbol(void *handle, const char *name)
{
    return reinterpret_cast<Fn>(dlsym(handle, name));
}
#define R20_SYMBOL(name) symbol<decltype(&name)>(lib.handle, #name)
}  // namespace

int main(int argc, char **argv)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Carrega libr20.so e chama as suas funções na ordem do ERP: DBSyncXE com o texto de conexão, "
        "SetEmpresa (se --empresa), Ex_F_RRastreabilidadeSinteseDesossaV6 (modal, ou --modeless: o laço de "
        "eventos roda até a última janela fechar) e LibExit. Em caso de falha, escreve a mensagem da "
        "biblioteca na saída de erro e termina com código diferente de zero."));
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Mostra esta ajuda.")});
    parser.addOption({QStringLiteral("lib"), QStringLiteral("Caminho da biblioteca (padrão: libr20.so ao lado do programa, ou a instalada com ele)."), QStringLiteral("arquivo")});
    parser.addOption({QStringLiteral("conn"), QStringLiteral("Arquivo com o texto de conexão (linhas NOME=valor); - lê da entrada padrão."), QStringLiteral("arquivo"), QStringLiteral("-")});
    parser.addOption({QStringLiteral("empresa"), QStringLiteral("Código da empresa para SetEmpresa depois da conexão."), QStringLiteral("código")});
    parser.addOption({QStringLiteral("modeless"), QStringLiteral("Mostra o relatório sem modo e roda o laço de eventos até a última janela fechar.")});
    parser.addOption({QStringLiteral("no-show"), QStringLiteral("Não mostra o relatório: conecta, seleciona a empresa e libera a biblioteca.")});
    parser.addOption({QStringLiteral("exportar"), QStringLiteral("Gera o relatório sem janela neste arquivo: .pdf (PDF), .raf (arquivo do relatório) ou .xlsx (planilha com os dados)."), QStringLiteral("arquivo")});
    parser.addOption({QStringLiteral("imprimir"), QStringLiteral("Imprime o relatório sem janela nesta fila de impressão do sistema (CUPS; Default: a impressora padrão)."), QStringLiteral("fila")});
    parser.addOption({QStringLiteral("filtros"), QStringLiteral("Com --exportar ou --imprimir: arquivo com os filtros (linhas nome=valor, ver o README); - lê da entrada padrão. Sem ele, os padrões do formulário."), QStringLiteral("arquivo")});
    parser.addOption({QStringLiteral("abrir"), QStringLiteral("Mostra este arquivo do relatório (.raf) na janela de visualização, sem banco de dados."), QStringLiteral("arquivo.raf")});
    parser.addOption({QStringLiteral("converter"), QStringLiteral("Com --exportar ARQUIVO.pdf: converte este arquivo do relatório (.raf) para PDF, sem banco de dados."), QStringLiteral("arquivo.raf")});
    // Read before any application exists, since whether there is one depends on what is asked; read
    // again once it does (it takes its own options, -platform and the like, out of the arguments), and
    // an error is told in Qt's Portuguese texts.
    const auto parse = [&] {
        QStringList arguments;
        for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
        return parser.parse(arguments);
    };
    bool parsed = parse();
    // A host that shows the report has a Qt application of its own, which the library then uses. One
    // that only exports, prints or connects has none, as a host that is no Qt program: the library makes
    // its own, off screen when there is no display.
    const bool wantsWindow = parsed && !parser.isSet(QStringLiteral("help")) && !parser.isSet(QStringLiteral("no-show"))
                             && !parser.isSet(QStringLiteral("exportar")) && !parser.isSet(QStringLiteral("imprimir"))
                             && !parser.isSet(QStringLiteral("converter"));
    // Brazilian Portuguese for numbers, dates and Qt's texts when the process has no locale of its own.
    platform::applyProcessLocale();
    std::unique_ptr<QApplication> app;
    if (wantsWindow && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        err << "r20-host: não há tela para mostrar o relatório (DISPLAY não definido); sem tela, use --exportar, "
               "--imprimir ou --no-show." << Qt::endl;
        return 2;
    }
    if (wantsWindow) {
        const platform::QuietQtStartup quiet;
        app = std::make_unique<QApplication>(argc, argv);
        platform::loadQtTranslations();
        parsed = parse();
    }
    if (!parsed) {
        std::optional<QCoreApplication> errorApp;
        if (!app) {
            errorApp.emplace(argc, argv);
            platform::loadQtTranslations();
            parse();
        }
        err << "r20-host: " << parser.errorText() << Qt::endl;
        return 2;
    }
    for (const char *option : {"exportar", "converter", "abrir"}) {
        if (parser.isSet(QLatin1String(option)) && parser.value(QLatin1String(option)).trimmed().isEmpty()) {
            err << "r20-host: --" << option << " precisa do nome de um arquivo." << Qt::endl;
            return 2;
        }
    }
    if (parser.isSet(QStringLiteral("help"))) {
        // The help names the program after the application's first argument: one without a window.
        const QCoreApplication helpApp(argc, argv);
        platform::loadQtTranslations();
        out << parser.helpText();
        return 0;
    }

    const QString libPath = parser.isSet(QStringLiteral("lib")) ? parser.value(QStringLiteral("lib")) : defaultLibrary();

    const bool converting = parser.isSet(QStringLiteral("converter"));
    const bool opening = parser.isSet(QStringLiteral("abrir"));
    const QString exportTo = parser.value(QStringLiteral("exportar"));
    const bool printing = parser.isSet(QStringLiteral("imprimir"));
    if (printing && (parser.isSet(QStringLiteral("exportar")) || converting)) {
        err << "r20-host: --imprimir não se combina com --exportar nem com --converter." << Qt::endl;
        return 2;
    }
    if (converting && exportTo.isEmpty()) {
        err << "r20-host: --converter precisa de --exportar com o arquivo PDF de saída." << Qt::endl;
        return 2;
    }
    QString readError;
    QByteArray connectionText;  // bytes in the host's code page, as the ERP passes them
    const QString connName = parser.value(QStringLiteral("conn"));
    if (!converting && !opening && !readInput(connName, connectionText, readError)) {
        err << "r20-host: não foi possível ler o texto de conexão de " << connName << ": " << readError << Qt::endl;
        return 2;
    }
    QByteArray filters;
    if (parser.isSet(QStringLiteral("filtros")) && !readInput(parser.value(QStringLiteral("filtros")), filters, readError)) {
        err << "r20-host: não foi possível ler os filtros de " << parser.value(QStringLiteral("filtros")) << ": " << readError
            << Qt::endl;
        return 2;
    }
    for (const auto &[bytes, what, from] : {std::tuple{&connectionText, "texto de conexão", connName},
                                            std::tuple{&filters, "filtros", parser.value(QStringLiteral("filtros"))}}) {
        if (const int line = lineOfNulByte(*bytes)) {
            err << "r20-host: " << from << " (" << what << ") tem um byte nulo na linha " << line
                << "; o arquivo precisa ser texto." << Qt::endl;
            return 2;
        }
    }

    Library lib;
    lib.handle = dlopen(QFile::encodeName(libPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib.handle) {
        err << "r20-host: não foi possível carregar " << libPath << ": " << dlerror() << Qt::endl;
        return 2;
    }
    lib.dbSync = R20_SYMBOL(DBSyncXE);
    lib.setEmpresa = R20_SYMBOL(SetEmpresa);
    lib.show = R20_SYMBOL(Ex_F_RRastreabilidadeSinteseDesossaV6);
    lib.libExit = R20_SYMBOL(LibExit);
    lib.lastError = R20_SYMBOL(R20UltimoErro);
    lib.exportReport = R20_SYMBOL(R20ExportaRelatorio);
    lib.convertArchive = R20_SYMBOL(R20ConverteArquivo);
    lib.openArchive = R20_SYMBOL(R20AbreArquivo);
    lib.printReport = R20_SYMBOL(R20ImprimeRelatorio);
    if (!lib.dbSync || !lib.setEmpresa || !lib.show || !lib.libExit || !lib.lastError || !lib.exportReport
        || !lib.convertArchive || !lib.openArchive || !lib.printReport) {
        err << "r20-host: " << libPath << " não exporta as funções do relatório R20." << Qt::endl;
        return 2;
    }

    const QByteArray exportPath = QFile::encodeName(exportTo);
    if (converting) {
        int pages = 0;
        const bool converted = lib.convertArchive(QFile::encodeName(parser.value(QStringLiteral("converter"))).constData(),
                                                  exportPath.constData(), &pages) == 0
                               || fail(lib, "R20ConverteArquivo");
        if (converted) out << exportTo << ": " << pages << " página(s)." << Qt::endl;
        const bool released = lib.libExit() == 0 || fail(lib, "LibExit");
        dlclose(lib.handle);
        return converted && released ? 0 : 1;
    }

    if (opening) {
        const bool shown = lib.openArchive(QFile::encodeName(parser.value(QStringLiteral("abrir"))).constData()) == 0
                           || fail(lib, "R20AbreArquivo");
        const bool released = lib.libExit() == 0 || fail(lib, "LibExit");
        dlclose(lib.handle);
        app.reset();
        return shown && released ? 0 : 1;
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
    if (ok && !exportTo.isEmpty()) {
        int pages = 0;
        ok = lib.exportReport(filters.constData(), exportPath.constData(), &pages) == 0 || fail(lib, "R20ExportaRelatorio");
        if (ok && exportTo.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) out << exportTo << ": planilha gravada." << Qt::endl;
        else if (ok) out << exportTo << ": " << pages << " página(s)." << Qt::endl;
    } else if (ok && printing) {
        const QString queue = parser.value(QStringLiteral("imprimir"));
        int pages = 0;
        ok = lib.printReport(filters.constData(), queue.toLocal8Bit().constData(), &pages) == 0 || fail(lib, "R20ImprimeRelatorio");
        if (ok) out << "Impressora " << queue << ": " << pages << " página(s) enviada(s)." << Qt::endl;
    } else if (ok && !parser.isSet(QStringLiteral("no-show"))) {
        const bool modeless = parser.isSet(QStringLiteral("modeless"));
        ok = lib.show(0, modeless ? 0 : 1) == 0 || fail(lib, "Ex_F_RRastreabilidadeSinteseDesossaV6");
        if (ok && modeless) {
            const EndWithTheLastWindow ending;
            app->exec();
        }
    }
    const bool released = lib.libExit() == 0 || fail(lib, "LibExit");
    out << (ok && released ? "Biblioteca liberada." : "Biblioteca liberada após falha.") << Qt::endl;
    dlclose(lib.handle);  // the library releases what it still owns while the application is alive
    app.reset();
    return ok && released ? 0 : 1;
}
