// r20-sampledb: creates a sample ERP folder for the embedded engine (the demo and manual tests).
//   r20-sampledb --out DIR [--force] [--connection FILE]
// The demo account and the role password come from the connection text (erp/demo-connection.txt by
// default), so the tool itself holds no password.
#include "erp/sample/SampleErp.h"
#include "platform/db/DbTypes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("r20-sampledb"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cria um banco de exemplo do ERP (uma pasta com um arquivo por esquema)."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Pasta do banco a criar."), QStringLiteral("DIR"));
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Recria o banco se a pasta já tiver um."));
    const QCommandLineOption connection(QStringLiteral("connection"),
                                        QStringLiteral("Texto de conexão com o usuário e as senhas de demonstração."),
                                        QStringLiteral("FILE"), QStringLiteral(R20_DEMO_CONNECTION_FILE));
    parser.addOptions({out, force, connection});
    parser.process(app);

    if (!parser.isSet(out)) {
        std::fprintf(stderr, "r20-sampledb: informe --out DIR\n");
        return 2;
    }
    try {
        erp::sample::SampleOptions options;
        options.folder = parser.value(out);
        options.force = parser.isSet(force);
        options.login = erp::readConnectionFile(parser.value(connection));
        erp::sample::generateSampleErp(options);
        std::printf("Banco de exemplo criado em %s\n", qUtf8Printable(QDir(options.folder).absolutePath()));
        return 0;
    } catch (const platform::db::DbError &error) {
        std::fprintf(stderr, "r20-sampledb: %s\n", qUtf8Printable(error.message()));
        if (!parser.isSet(force) && error.message().contains(QStringLiteral("já contém")))
            std::fprintf(stderr, "Use --force para recriá-lo.\n");
        return 1;
    }
}
