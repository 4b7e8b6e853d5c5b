// The sample ERP generator and the r20-sampledb tool.
#include "erp/ErpAccounts.h"
#include "erp/ErpFolder.h"
#include "erp/ErpSchema.h"
#include "erp/PasswordHash.h"
#include "platform/db/embedded/SqliteStatement.h"
#include "support/ErpTestFolder.h"
#include "support/ScopedTimeZone.h"

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using erp::ErpFolder;
using platform::db::embedded::queryValue;

namespace {

// The pattern ends in a wildcard so that SQLite's side files, such as "X.db-journal", are listed
// along with the databases; a test that compares the list then also fails on a leftover journal. A
// folder without such files gives an empty list.
QStringList schemaFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.db*")}, QDir::Files, QDir::Name);
}

// Every row of every stored table, in a stable order, as text: what "the same data" means.
QStringList dump(const QString &folder)
{
    ErpFolder erp(folder);
    QStringList rows;
    // Schemas come in the order of storedSchemas() and tables by name, so two dumps can be
    // compared entry by entry.
    for (const QString &schema : erp::storedSchemas()) {
        platform::db::embedded::SqliteStatement tables(erp.handle(), QStringLiteral("SELECT NAME FROM %1.sqlite_master "
                                                                 "WHERE TYPE = 'table' AND NAME NOT LIKE 'sqlite%' "
                                                                 "ORDER BY NAME").arg(schema));
        while (tables.step()) {
            const QString table = schema + QLatin1Char('.') + tables.value(0).toString();
            platform::db::embedded::SqliteStatement select(erp.handle(), QStringLiteral("SELECT * FROM %1").arg(table));
            QStringList tableRows;
            while (select.step()) {
                QStringList values;
                for (int c = 0; c < select.columnCount(); ++c) {
                    const QVariant v = select.value(c);
                    // Blobs are written as hex because decoding arbitrary bytes as text could turn
                    // different values into the same string.
                    values << (v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                    : v.toString());
                }
                // The table's name goes first, so equal values in two tables stay different rows.
                // A NULL and an empty text both come out as nothing between the bars.
                tableRows << table + QLatin1Char('|') + values.join(QLatin1Char('|'));
            }
            // The SELECT has no ORDER BY, and SQLite promises no order without one.
            tableRows.sort();
            rows << tableRows;
        }
    }
    return rows;
}

// The same rows with every date cut to its day: what "the same data but for the times of day" means.
QStringList withoutTimesOfDay(QStringList rows)
{
    // Keeps the captured day and drops the rest: "2024-03-05 13:20:00" becomes "2024-03-05".
    static const QRegularExpression time(QStringLiteral("(\\d{4}-\\d\\d-\\d\\d) \\d\\d:\\d\\d:\\d\\d"));
    for (QString &row : rows)
        row.replace(time, QStringLiteral("\\1"));
    // The rows arrive sorted with their times, and cutting these can change the order.
    // "T|2024-03-05 08:00:00|9" sorts before "T|2024-03-05 09:00:00|1", but "T|2024-03-05|9" sorts
    // after "T|2024-03-05|1".
    rows.sort();
    return rows;
}

// A small plant of a few days, with times of day or without.
erp::sample::SampleOptions smallPlant(bool timesOfDay, const QDate &lastDay = QDate(2024, 3, 5))
{
    erp::sample::SampleOptions options;
    options.seed = 1;  // three orders run past midnight
    // The days are counted back from lastDay, which is included: with the default date the plant
    // runs from 2024-03-02 to 2024-03-05.
    options.days = 4;
    options.lastDay = lastDay;
    options.ordersPerDay = 6;
    options.lotsPerOrder = 20;
    options.weighingsPerOrder = 30;
    options.timesOfDay = timesOfDay;
    return options;
}

// Built on the first call and kept until the program ends, so the tests that use it pay for one
// generation. They all read the same folder: a test that has to write needs an ErpTestFolder of
// its own.
const testsupport::ErpTestFolder &plainPlant()
{
    static const testsupport::ErpTestFolder erp(smallPlant(false));
    return erp;
}

// Differs from plainPlant() in the timesOfDay option alone, so whatever differs between the two
// comes from that option. It is shared in the same way and must not be written to either.
const testsupport::ErpTestFolder &timedPlant()
{
    static const testsupport::ErpTestFolder erp(smallPlant(true));
    return erp;
}

// Opens the folder anew for each query and reads the first value of the result. A NULL also reads
// as 0, so an expected 0 says something only when the query is a real count.
qlonglong countIn(const testsupport::ErpTestFolder &erp, const QString &sql)
{
    ErpFolder folder(erp.folder());
    return queryValue(folder.handle(), sql).toLongLong();
}

// Every DATE column of the stored ERP schemas (the accounts' excepted), as SCHEMA.TABLE.COLUMN.
QStringList dateColumns(const QString &folder)
{
    ErpFolder erp(folder);
    QStringList columns;
    for (const QString &schema : erp::storedSchemas()) {
        if (schema == QLatin1String(erp::kSecuritySchema)) continue;
        platform::db::embedded::SqliteStatement select(
            erp.handle(), QStringLiteral("SELECT T.NAME, C.NAME FROM %1.sqlite_master T, pragma_table_info(T.NAME, '%1') C "
                                         "WHERE T.TYPE = 'table' AND C.TYPE = 'DATE'").arg(schema));
        while (select.step())
            columns << schema + QLatin1Char('.') + select.value(0).toString() + QLatin1Char('.') + select.value(1).toString();
    }
    // The caller compares this list with a sorted one of its own, so both need the same order.
    columns.sort();
    return columns;
}

// Tables of the stored ERP schemas (SYS excepted) on which ZELTA_USER holds no SELECT.
QString ungrantedTablesSql()
{
    // Each attached schema has its own sqlite_master, so the list of tables is put together from
    // one SELECT per schema.
    QStringList tables;
    for (const QString &schema : erp::storedSchemas()) {
        if (schema != QLatin1String(erp::kSecuritySchema))
            tables << QStringLiteral("SELECT '%1' OWNER, UPPER(NAME) NAME FROM %1.sqlite_master "
                                     "WHERE TYPE = 'table' AND NAME NOT LIKE 'sqlite%'").arg(schema);
    }
    // Counts the tables with no matching SELECT grant, so 0 means that the role can read them all.
    // SQLite's = tells upper from lower case, which is why the table names were raised to upper
    // case above.
    return QStringLiteral("SELECT COUNT(*) FROM (%1) T WHERE NOT EXISTS (SELECT 1 FROM SYS.DBA_TAB_PRIVS P "
                          "WHERE P.GRANTEE = 'ZELTA_USER' AND P.OWNER = T.OWNER AND P.TABLE_NAME = T.NAME "
                          "AND P.PRIVILEGE = 'SELECT')").arg(tables.join(QStringLiteral(" UNION ALL ")));
}

}  // namespace

// Generates sample ERP folders and reads them back with SQL. Most tests call the generator
// directly or through ErpTestFolder; the last one starts the command-line tool as a process. Whole
// plants are compared through dump(), single facts through queries that return one number. Tests
// that write to a folder make their own, while the read-only comparisons with and without times of
// day share plainPlant() and timedPlant(), which are built when first asked for. No test needs
// another to have run before it.
class tst_ErpSampleDb : public QObject {
    Q_OBJECT
private slots:
    void createsOneFilePerSchema();
    void tablesHaveTheirRows_data();
    void tablesHaveTheirRows();
    void companyLogos_data();
    void companyLogos();
    void demoAccountAndRole();
    void noPasswordStoredInClear();
    void sameSeedGivesSameData();
    void productionFollowsItsOptions();
    void dateColumnsHoldTheirTimes_data();
    void dateColumnsHoldTheirTimes();
    void timesOfDayKeepRowsIdsAndWeights();
    void timedPlantKeepsTheReportsShape_data();
    void timedPlantKeepsTheReportsShape();
    void dayWhoseMidnightTheClockSkipped_data();
    void dayWhoseMidnightTheClockSkipped();
    void existingErpKeptWithoutForce();
    void forceReplacesOnlyTheErp();
    void failedGenerationLeavesNothing();
    void outMustBeAFolder();
    void toolCommandLine();
};

void tst_ErpSampleDb::createsOneFilePerSchema()
{
    testsupport::ErpTestFolder erp;
    QStringList expected;
    for (const QString &schema : erp::storedSchemas())
        expected << schema + QStringLiteral(".db");
    // The file list comes sorted by name, while storedSchemas() has an order of its own. Comparing
    // whole lists makes a file too many fail as well as one too few.
    expected.sort();
    QCOMPARE(schemaFiles(erp.folder()), expected);
}

// Each row is a statement whose first value is a whole number. The LL suffixes matter: QTest wants
// the streamed value to have the column's own type, qlonglong, and a plain int would be refused.
void tst_ErpSampleDb::tablesHaveTheirRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qlonglong>("expected");
    QTest::newRow("companies") << "SELECT COUNT(*) FROM ZELTA_FIS.EMPRESA" << 6LL;
    QTest::newRow("active companies") << "SELECT COUNT(*) FROM ZELTA_FIS.EMPRESA WHERE ATIVA = 1" << 5LL;
    QTest::newRow("countries") << "SELECT COUNT(*) FROM ZELTA_FIS.PAIS" << 12LL;
    QTest::newRow("Brasil") << "SELECT COUNT(*) FROM ZELTA_FIS.PAIS WHERE DESCRICAO = 'BRASIL'" << 1LL;
    QTest::newRow("active deboning lines of company 1")
        << "SELECT COUNT(*) FROM ZELTA_PCP.LINHA_PRODUCAO WHERE CODIGO_EMPRESA = 1 AND ATIVA = 1 "
           "AND TIPO_PROCESSO = 'D'" << 2LL;
    QTest::newRow("lines") << "SELECT COUNT(*) FROM ZELTA_PCP.LINHA_PRODUCAO" << 7LL;
    QTest::newRow("traced families") << "SELECT COUNT(*) FROM ZELTA_PCP.FAMILIA "
                                        "WHERE REFERENCIA_RASTREABILIDADE IN (1, 2, 3)" << 3LL;
    QTest::newRow("products") << "SELECT COUNT(*) FROM ZELTA_VEN.PRODUTO" << 24LL;
    // SQLite keeps a type with each value and not just with the column, so the check looks at the
    // values themselves. Stored as numbers, codes such as '02007' would lose their zero.
    QTest::newRow("product codes are text") << "SELECT COUNT(*) FROM ZELTA_VEN.PRODUTO WHERE TYPEOF(CODIGO_PRODUTO) = 'text'"
                                            << 24LL;
    QTest::newRow("codes with leading zeros") << "SELECT COUNT(*) FROM ZELTA_VEN.PRODUTO WHERE CODIGO_PRODUTO IN "
                                                 "('02007', '02204', '02301')" << 3LL;
    // An inner join drops a product without a material and repeats one with two, so either case
    // moves the count away from 24. The next two rows rely on the same effect.
    QTest::newRow("every product has its material")
        << "SELECT COUNT(*) FROM ZELTA_VEN.PRODUTO P JOIN ZELTA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL"
        << 24LL;
    QTest::newRow("every product has its group and family")
        << "SELECT COUNT(*) FROM ZELTA_VEN.PRODUTO P JOIN ZELTA_PCP.GRUPO G ON G.ID_GRUPO = P.ID_GRUPO "
           "JOIN ZELTA_PCP.FAMILIA F ON F.ID_FAMILIA = G.ID_FAMILIA" << 24LL;
    QTest::newRow("every product has its preservation type")
        << "SELECT COUNT(*) FROM ZELTA_VEN.PRODUTO P JOIN ZELTA_VEN.TIPO_CONSERVACAO T "
           "ON T.ID_TIPO_CONSERVACAO = P.ID_TIPO_CONSERVACAO" << 24LL;
    QTest::newRow("habilitations") << "SELECT COUNT(*) FROM ZELTA_PEC.DESTINO_ABATE" << 6LL;
    // Reads the setting itself and not a count: the expected 1 is the stored value.
    QTest::newRow("issue date printed by company 1")
        << "SELECT DATA_EMISSAO_RELATORIO FROM ZELTA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = 1" << 1LL;
    QTest::newRow("company 3 without parameters")
        << "SELECT COUNT(*) FROM ZELTA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = 3" << 0LL;
    // Expects 6, the number of companies, so the date of each one has to fit the pattern.
    QTest::newRow("dates in the stored form")
        << "SELECT COUNT(*) FROM ZELTA_FIS.EMPRESA WHERE DATA_CADASTRO GLOB "
           "'[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'" << 6LL;
    QTest::newRow("demo account's companies") << "SELECT COUNT(*) FROM ZELTA_FIS.USUARIO_EMPRESA" << 5LL;
    // Each privilege is a row of its own, so the role must hold four of them on this table.
    QTest::newRow("role writes the staging table")
        << "SELECT COUNT(*) FROM SYS.DBA_TAB_PRIVS WHERE GRANTEE = 'ZELTA_USER' AND OWNER = 'ZELTA' "
           "AND TABLE_NAME = 'CLAUSULA_IN'" << 4LL;
    // The helper looks for tables without a grant, so a table added to the schemas but not granted
    // to the role turns up here.
    QTest::newRow("ERP tables the role cannot read") << ungrantedTablesSql() << 0LL;
    QTest::newRow("SYS readable by no one")
        << "SELECT COUNT(*) FROM SYS.DBA_TAB_PRIVS WHERE OWNER = 'SYS'" << 0LL;
}

void tst_ErpSampleDb::tablesHaveTheirRows()
{
    QFETCH(QString, sql);
    QFETCH(qlonglong, expected);
    // Static, so the ERP is generated for the first data row and reused by the others, which only
    // read it.
    static testsupport::ErpTestFolder erp;
    ErpFolder folder(erp.folder());
    QCOMPARE(queryValue(folder.handle(), sql).toLongLong(), expected);
}

void tst_ErpSampleDb::companyLogos_data()
{
    QTest::addColumn<int>("company");
    QTest::addColumn<bool>("hasLogo");
    QTest::addColumn<bool>("isBitmap");
    // The rows cover the three cases a reader of the logo can meet: a bitmap, no logo at all, and
    // image bytes in another format.
    QTest::newRow("1: bitmap") << 1 << true << true;
    QTest::newRow("2: bitmap") << 2 << true << true;
    QTest::newRow("3: bitmap") << 3 << true << true;
    QTest::newRow("4: none") << 4 << false << false;
    QTest::newRow("5: PNG, not a bitmap") << 5 << true << false;
}

void tst_ErpSampleDb::companyLogos()
{
    QFETCH(int, company);
    QFETCH(bool, hasLogo);
    QFETCH(bool, isBitmap);
    static testsupport::ErpTestFolder erp;
    ErpFolder folder(erp.folder());
    const QVariant logo = queryValue(folder.handle(),
                                     QStringLiteral("SELECT LOGOTIPO FROM ZELTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = ?"),
                                     {company});
    QCOMPARE(!logo.isNull(), hasLogo);
    // A NULL logo has no bytes to look at, so the rest applies only to companies with one.
    if (!hasLogo)
        return;
    const QByteArray bytes = logo.toByteArray();
    // "BM" is the signature at the start of a BMP file.
    QCOMPARE(bytes.startsWith("BM"), isBitmap);
    // The format is named so that the bytes are read as BMP; for the PNG of company 5 the result
    // must be a null image.
    const QImage image = QImage::fromData(bytes, "BMP");
    QCOMPARE(!image.isNull(), isBitmap);
    if (isBitmap) {
        QCOMPARE(image.size(), QSize(240, 120));
        // The corner must be plain background; together with the next check this tells a drawn
        // logo from an evenly filled one.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
        QVERIFY(image.pixelColor(120, 80) != QColor(Qt::white));  // the drawing is there
    }
}

void tst_ErpSampleDb::demoAccountAndRole()
{
    testsupport::ErpTestFolder erp;
    const erp::ErpLogin login = testsupport::ErpTestFolder::demoLogin();
    QVERIFY(!login.user.isEmpty());
    QCOMPARE(login.rolePassword.size(), 29);
    // Comparing with the upper-case copy lets digits through and refuses any lower-case letter.
    QVERIFY(login.rolePassword == login.rolePassword.toUpper());
    ErpFolder folder(erp.folder());
    // The account is looked up by its name in upper case and only while its status is OPEN. If no
    // row fits, the hash is an empty text, which verifyPassword refuses, so the next check fails.
    const QString userHash = queryValue(folder.handle(), QStringLiteral("SELECT PASSWORD_HASH FROM SYS.DBA_USERS "
                                                                        "WHERE USERNAME = ? AND ACCOUNT_STATUS = 'OPEN'"),
                                        {login.user.toUpper()}).toString();
    QVERIFY(erp::verifyPassword(login.password, userHash));
    // The account and the role have separate passwords, and one must not open the other.
    QVERIFY(!erp::verifyPassword(login.rolePassword, userHash));
    const QString roleHash = queryValue(folder.handle(), QStringLiteral("SELECT PASSWORD_HASH FROM SYS.DBA_ROLES "
                                                                        "WHERE ROLE = 'ZELTA_USER'")).toString();
    QVERIFY(erp::verifyPassword(login.rolePassword, roleHash));
    QCOMPARE(queryValue(folder.handle(), QStringLiteral("SELECT COUNT(*) FROM SYS.DBA_ROLE_PRIVS "
                                                        "WHERE GRANTEE = ? AND GRANTED_ROLE = 'ZELTA_USER'"),
                        {login.user.toUpper()}).toInt(), 1);
    // No row gives a null value: the demo account is not linked to company 3.
    QVERIFY(queryValue(folder.handle(), QStringLiteral("SELECT 1 FROM ZELTA_FIS.USUARIO_EMPRESA "
                                                       "WHERE USUARIO = ? AND CODIGO_EMPRESA = 3"),
                       {login.user.toUpper()}).isNull());
}

void tst_ErpSampleDb::noPasswordStoredInClear()
{
    testsupport::ErpTestFolder erp;
    const erp::ErpLogin login = testsupport::ErpTestFolder::demoLogin();
    QDirIterator files(erp.folder(), QDir::Files);
    int checked = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Searches the raw bytes of the file and not the query results, so text outside the
        // ordinary rows is covered too.
        const QByteArray bytes = file.readAll();
        QVERIFY2(!bytes.contains(login.password.toUtf8()), qPrintable(file.fileName()));
        QVERIFY2(!bytes.contains(login.rolePassword.toUtf8()), qPrintable(file.fileName()));
        ++checked;
    }
    // Without this count the test would pass on an empty folder. It also fails if there are files
    // beyond one per schema.
    QCOMPARE(checked, erp::storedSchemas().size());
}

void tst_ErpSampleDb::sameSeedGivesSameData()
{
    // Two plants share seed 7 and the third has seed 8, all other options being equal.
    testsupport::ErpTestFolder first(7), second(7), other(8);
    const QStringList a = dump(first.folder());
    // Makes sure there is something to compare: two empty dumps would be equal too.
    QVERIFY(a.size() > 90);
    QCOMPARE(dump(second.folder()), a);
    QVERIFY(dump(other.folder()) != a);  // the salts follow the seed
}

// A small plant: same options, same production; another seed or last day, other production.
void tst_ErpSampleDb::productionFollowsItsOptions()
{
    // Only folder, seed and last day vary; the sizes are fixed here, and the counts further down
    // are worked out from them: 3 days, 4 orders a day, 12 lots and 10 weighings per order.
    const auto build = [](const QString &folder, quint64 seed, const QDate &lastDay) {
        erp::sample::SampleOptions options;
        options.folder = folder;
        options.login = testsupport::ErpTestFolder::demoLogin();
        options.seed = seed;
        options.days = 3;
        options.lastDay = lastDay;
        options.ordersPerDay = 4;
        options.lotsPerOrder = 12;
        options.weighingsPerOrder = 10;
        erp::sample::generateSampleErp(options);
    };
    QTemporaryDir dir;
    // The first two folders have the same options, the third changes only the seed and the fourth
    // only the last day. The fourth is the one whose rows are counted.
    build(dir.filePath(QStringLiteral("a")), 11, QDate(2024, 3, 5));
    build(dir.filePath(QStringLiteral("b")), 11, QDate(2024, 3, 5));
    build(dir.filePath(QStringLiteral("c")), 12, QDate(2024, 3, 5));
    build(dir.filePath(QStringLiteral("d")), 11, QDate(2024, 6, 5));
    const QStringList a = dump(dir.filePath(QStringLiteral("a")));
    QCOMPARE(dump(dir.filePath(QStringLiteral("b"))), a);
    QVERIFY(dump(dir.filePath(QStringLiteral("c"))) != a);

    ErpFolder folder(dir.filePath(QStringLiteral("d")));
    const auto count = [&](const char *sql) { return queryValue(folder.handle(), QString::fromUtf8(sql)).toLongLong(); };
    // Four deboning orders a day (one in three days the last stops before packing) and a slaughter
    // order per slaughter day.
    QCOMPARE(count("SELECT COUNT(*) FROM ZELTA_PCP.TABELA_PCP WHERE ID_FAMILIA IS NOT NULL"), 12LL);
    QCOMPARE(count("SELECT COUNT(DISTINCT DATA_PROGRAMACAO) FROM ZELTA_PCP.TABELA_PCP WHERE ID_FAMILIA IS NOT NULL"), 3LL);
    // The dates are stored as text with the year first, so the greatest text is the latest date.
    // The comparison itself yields 1 or 0.
    QCOMPARE(count("SELECT MAX(DATA_PROGRAMACAO) = '2024-06-05 00:00:00' FROM ZELTA_PCP.TABELA_PCP"), 1LL);
    // All 12 orders have their 10 weighings, including the one that stops before packing.
    QCOMPARE(count("SELECT COUNT(*) FROM ZELTA_PEC.PESAGEM_DESOSSA"), 12LL * 10);
    // Of the 12 orders one packs nothing, so 11 have their 12 boxes, 132 in all. The subquery
    // keeps only entries made on deboning lines.
    QCOMPARE(count("SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA WHERE ESPECIE_MOVIMENTO = 'PRO' AND ID_LINHA_PRODUCAO IN "
                   "(SELECT ID_LINHA_PRODUCAO FROM ZELTA_PCP.LINHA_PRODUCAO WHERE TIPO_PROCESSO = 'D')"),
             11LL * 12);
    // Every weighing hangs on an entry record, a quarter's lot and a product with its material.
    QCOMPARE(count("SELECT COUNT(*) FROM ZELTA_PEC.PESAGEM_DESOSSA PD JOIN ZELTA_PCP.ORDEM_PRODUCAO OP "
                   "ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO JOIN ZELTA_PCP.LOTE_ENTRADA LE "
                   "ON LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA JOIN ZELTA_VEN.PRODUTO P "
                   "ON P.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO JOIN ZELTA_MAT.MATERIAL M "
                   "ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL JOIN ZELTA_PCP.FAMILIA_MATERIA_PRIMA FMP "
                   "ON FMP.CODIGO_MATERIAL = M.CODIGO_MATERIAL"),
             12LL * 10);
    // No quarter is weighed twice.
    QCOMPARE(count("SELECT COUNT(*) - COUNT(DISTINCT ID_LOTE_ENTRADA) FROM ZELTA_PEC.PESAGEM_DESOSSA"), 0LL);
}

// Which dates carry a time of day: always (the moments the plant's machines stamp), only when the
// plant writes times of day, or never (days of a plan).
enum class TimeOfDay { Always, WhenAsked, Never };
// Lets the enum travel in a QVariant, which is how QTest hands a data column to the test.
Q_DECLARE_METATYPE(TimeOfDay)

void tst_ErpSampleDb::dateColumnsHoldTheirTimes_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<TimeOfDay>("timeOfDay");
    const struct {
        const char *column;
        TimeOfDay timeOfDay;
    } columns[] = {
        {"ZELTA_FIS.EMPRESA.DATA_CADASTRO", TimeOfDay::Always},
        {"ZELTA_PCP.TABELA_PCP.DATA_PROGRAMACAO", TimeOfDay::WhenAsked},
        {"ZELTA_PCP.ITEM_TABELA_PCP.DATA_PRODUCAO", TimeOfDay::Never},
        {"ZELTA_PCP.ITEM_TABELA_PCP.DATA_ABATE", TimeOfDay::WhenAsked},
        {"ZELTA_PCP.ORDEM_PRODUCAO.DATA", TimeOfDay::WhenAsked},
        {"ZELTA_PCP.LOTE_ENTRADA.DATA_PRODUCAO", TimeOfDay::WhenAsked},
        {"ZELTA_PCP.LOTE_ENTRADA.DATA_ABATE", TimeOfDay::WhenAsked},
        {"ZELTA_PCP.QUARTEIO.DATA_QUARTEIO", TimeOfDay::WhenAsked},
        {"ZELTA_PCP.LOTE_SEPARACAO.DATA_LOTE", TimeOfDay::Never},
        {"ZELTA_PCP.PRE_ETIQUETA.DATA_IMPRESSAO", TimeOfDay::Always},
        {"ZELTA_PCP.PRODUCAO_AUTOMATICA.DATA_PESAGEM", TimeOfDay::Always},
        {"ZELTA_PEC.LOTE_ABATE.DATA_ABATE", TimeOfDay::WhenAsked},
        {"ZELTA_PEC.REGISTRO_ABATE.DATA_ABATE", TimeOfDay::WhenAsked},
        {"ZELTA_PEC.HISTORICO_ABERTURA_CAMARA.DATA_ABERTURA", TimeOfDay::Always},
        {"ZELTA_PEC.PESAGEM_DESOSSA.DATA_MOVIMENTO", TimeOfDay::Always},
        {"ZELTA_VEN.ORDEM_VENDA.DATA_EMISSAO", TimeOfDay::Never},
        {"ZELTA_VEN.RECEPCAO_PRODUTO.DATA_RECEPCAO", TimeOfDay::Always},
    };
    // The names are gathered while the rows are added, so that the comparison at the end covers
    // exactly the columns that are tested.
    QStringList listed;
    for (const auto &c : columns) {
        QTest::newRow(c.column) << QString::fromLatin1(c.column) << c.timeOfDay;
        listed << QString::fromLatin1(c.column);
    }
    listed.sort();
    // A date column added to the schema is placed here too.
    QCOMPARE(listed, dateColumns(plainPlant().folder()));
}

// Without times of day every date a plant writes with one stands at midnight; with them, none does.
// Either way each date is in the stored form and the column holds the same number of dates.
void tst_ErpSampleDb::dateColumnsHoldTheirTimes()
{
    QFETCH(QString, column);
    QFETCH(TimeOfDay, timeOfDay);
    // "ZELTA_PCP.LOTE_ENTRADA.DATA_ABATE" gives the table "ZELTA_PCP.LOTE_ENTRADA" and the column
    // "DATA_ABATE".
    const QString table = column.section(QLatin1Char('.'), 0, 1), name = column.section(QLatin1Char('.'), 2);
    // One pass gives three numbers: the dates that are not NULL, those at midnight and those not
    // in the stored form. In "2024-03-05 00:00:00" the time starts at character 12. A comparison
    // yields 1 or 0, so SUM counts the hits, and NULL dates take no part.
    const QString sql = QStringLiteral("SELECT COUNT(%2), SUM(SUBSTR(%2, 12) = '00:00:00'), "
                                       "SUM(%2 NOT GLOB '[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] "
                                       "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]') FROM %1").arg(table, name);
    // Indexed by the bool of the loop: 0 is the plant without times of day, 1 the one with them.
    qlonglong dates[2] = {};
    for (const bool timesOfDay : {false, true}) {
        ErpFolder folder((timesOfDay ? timedPlant() : plainPlant()).folder());
        platform::db::embedded::SqliteStatement select(folder.handle(), sql);
        QVERIFY(select.step());
        const qlonglong count = select.value(0).toLongLong(), atMidnight = select.value(1).toLongLong();
        // Over no dates both sums are NULL and read as 0, so the checks below would pass without
        // having tested anything.
        QVERIFY2(count > 0, "the plant writes this column");
        QCOMPARE(select.value(2).toLongLong(), 0LL);
        // A Never column stands at midnight in both plants and an Always column in neither. A
        // WhenAsked column such as LOTE_ABATE.DATA_ABATE has all its dates at midnight in the
        // plain plant and none in the timed one.
        const bool midnight = timeOfDay == TimeOfDay::Never || (timeOfDay == TimeOfDay::WhenAsked && !timesOfDay);
        QCOMPARE(atMidnight, midnight ? count : 0LL);
        dates[timesOfDay] = count;
    }
    QCOMPARE(dates[1], dates[0]);
}

// The times of day have a random stream of their own: with them the plant has the same rows, ids,
// weights and days as without.
void tst_ErpSampleDb::timesOfDayKeepRowsIdsAndWeights()
{
    const QStringList plain = dump(plainPlant().folder()), timed = dump(timedPlant().folder());
    // If the option had no effect, the next comparison would hold trivially.
    QVERIFY(plain != timed);
    // The times are cut from both sides, because the plain plant has them too in the columns that
    // always carry one.
    QCOMPARE(withoutTimesOfDay(timed), withoutTimesOfDay(plain));
}

// The report's rows are an order's boxes per production date, and its entries are the weighed
// quarters per slaughter date: the times of day keep the first, and give each slaughter lot its moment.
void tst_ErpSampleDb::timedPlantKeepsTheReportsShape_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("sameWithoutTimes");  // else 0 on the timed plant
    // The text ends inside a WHERE clause, so the rows below can add a condition with AND. The
    // join on ID_FAMILIA keeps only the boxes of deboning orders.
    const QString boxes = QStringLiteral("ZELTA_PCP.LOTE_ENTRADA L JOIN ZELTA_PCP.TABELA_PCP TP "
                                         "ON TP.ID_TABELA_PCP = L.ID_TABELA_PCP AND TP.ID_FAMILIA IS NOT NULL "
                                         "WHERE L.ESPECIE_MOVIMENTO = 'PRO'");
    // Counts distinct pairs of an order and its full production moment. If each box had a time of
    // its own the timed plant would give more pairs, so equality means that an order's boxes of
    // one day still share one moment.
    QTest::newRow("an order's productions") << QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT L.ID_TABELA_PCP, "
                                                              "L.DATA_PRODUCAO FROM %1)").arg(boxes) << true;
    // Compares days only, so a box counts when it is packed on a later day than its order's.
    // Adding times must not move a box to another day.
    QTest::newRow("boxes packed past midnight")
        << QStringLiteral("SELECT COUNT(*) FROM %1 AND DATE(L.DATA_PRODUCAO) > DATE(TP.DATA_PROGRAMACAO)").arg(boxes) << true;
    // The statement yields 1 when there are fewer than two packing moments per day on average.
    // Over 5 days, 10 distinct moments or more give the expected 0.
    QTest::newRow("orders pack at times of their own")
        << QStringLiteral("SELECT COUNT(DISTINCT L.DATA_PRODUCAO) < 2 * COUNT(DISTINCT DATE(L.DATA_PRODUCAO)) FROM %1").arg(boxes)
        << false;
    // A box with the very moment of its order's start counts as well, so packing has to come
    // strictly later.
    QTest::newRow("boxes packed before their order's start")
        << QStringLiteral("SELECT COUNT(*) FROM %1 AND L.DATA_PRODUCAO <= TP.DATA_PROGRAMACAO").arg(boxes) << false;
    QTest::newRow("entry records opened apart from their order")
        << QStringLiteral("SELECT COUNT(*) FROM ZELTA_PCP.ORDEM_PRODUCAO OP JOIN ZELTA_PCP.TABELA_PCP TP "
                          "ON TP.ID_TABELA_PCP = OP.ID_TABELA_PCP WHERE OP.DATA <> TP.DATA_PROGRAMACAO") << false;
    // The following rows share this form: they count the records whose moment differs from that of
    // the record they belong to, and expect none. A NULL on either side would not be counted,
    // since <> is then not true.
    QTest::newRow("carcasses apart from their lot")
        << QStringLiteral("SELECT COUNT(*) FROM ZELTA_PEC.REGISTRO_ABATE R JOIN ZELTA_PEC.LOTE_ABATE LA "
                          "ON LA.ID_LOTE_ABATE = R.ID_LOTE_ABATE WHERE R.DATA_ABATE <> LA.DATA_ABATE") << false;
    QTest::newRow("quarters apart from their carcass")
        << QStringLiteral("SELECT COUNT(*) FROM ZELTA_PCP.QUARTEIO Q JOIN ZELTA_PEC.REGISTRO_ABATE R "
                          "ON R.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE JOIN ZELTA_PCP.LOTE_ENTRADA LE "
                          "ON LE.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA "
                          "WHERE LE.DATA_ABATE <> R.DATA_ABATE OR LE.DATA_PRODUCAO <> R.DATA_ABATE "
                          "OR Q.DATA_QUARTEIO <> R.DATA_ABATE") << false;
    // Two lots of one company at the same moment make one distinct text out of two rows, and the
    // difference becomes 1. With a moment for each lot it is 0.
    QTest::newRow("a line's slaughter lots sharing a moment")
        << QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT CODIGO_EMPRESA || ' ' || DATA_ABATE) FROM ZELTA_PEC.LOTE_ABATE")
        << false;
    // Pairs each lot with those of a higher number from the same company and day. Any pair where
    // the higher number is not strictly later is counted.
    QTest::newRow("a day's lots out of their numbers' order")
        << QStringLiteral("SELECT COUNT(*) FROM ZELTA_PEC.LOTE_ABATE A JOIN ZELTA_PEC.LOTE_ABATE B "
                          "ON B.CODIGO_EMPRESA = A.CODIGO_EMPRESA AND DATE(B.DATA_ABATE) = DATE(A.DATA_ABATE) "
                          "AND B.NUMERO_LOTE > A.NUMERO_LOTE WHERE B.DATA_ABATE <= A.DATA_ABATE") << false;
    // The joins pass through the reception item, so quarters without one are left out.
    QTest::newRow("received quarters apart from their reception")
        << QStringLiteral("SELECT COUNT(*) FROM ZELTA_PCP.QUARTEIO Q JOIN ZELTA_PCP.LOTE_ENTRADA LE "
                          "ON LE.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA JOIN ZELTA_VEN.ITEM_RECEPCAO_PRODUTO I "
                          "ON I.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO JOIN ZELTA_VEN.RECEPCAO_PRODUTO RP "
                          "ON RP.ID_RECEPCAO_PRODUTO = I.ID_RECEPCAO_PRODUTO WHERE Q.DATA_QUARTEIO <> RP.DATA_RECEPCAO")
        << false;
}

void tst_ErpSampleDb::timedPlantKeepsTheReportsShape()
{
    QFETCH(QString, sql);
    QFETCH(bool, sameWithoutTimes);
    const qlonglong timed = countIn(timedPlant(), sql);
    if (sameWithoutTimes) {
        // Equal zeros would prove nothing, so the timed plant must have such rows before the two
        // are compared.
        QVERIFY(timed > 0);
        QCOMPARE(timed, countIn(plainPlant(), sql));
    } else {
        QCOMPARE(timed, 0LL);
    }
}

// 04/11/2018 under America/Sao_Paulo: the clock went from 23:59:59 to 01:00. A plant that starts that
// day (--days 3 --until 2018-11-06) writes it as that day, at midnight or at its own times, the same
// under any local clock.
void tst_ErpSampleDb::dayWhoseMidnightTheClockSkipped_data()
{
    QTest::addColumn<bool>("timesOfDay");
    QTest::newRow("at midnight") << false;
    QTest::newRow("with times of day") << true;
}

void tst_ErpSampleDb::dayWhoseMidnightTheClockSkipped()
{
    QFETCH(bool, timesOfDay);
    erp::sample::SampleOptions options = smallPlant(timesOfDay, QDate(2018, 11, 6));
    // Three days that end on 06/11 begin on the 4th.
    options.days = 3;  // from 04/11/2018
    // Declared outside the blocks so that both folders outlive the time zone they were generated
    // under and can be compared afterwards.
    std::unique_ptr<testsupport::ErpTestFolder> saoPaulo, utc;
    {
        const testsupport::ScopedTimeZone clock("America/Sao_Paulo");
        // Confirms that the zone is in force and has the gap; without it the test would pass and
        // show nothing.
        QVERIFY(!QDateTime(QDate(2018, 11, 4), QTime(0, 0)).isValid());  // the local clock skipped it
        saoPaulo = std::make_unique<testsupport::ErpTestFolder>(options);
    }
    {
        const testsupport::ScopedTimeZone clock("UTC");
        utc = std::make_unique<testsupport::ErpTestFolder>(options);
    }
    // Under UTC that midnight exists, so equal dumps mean that the local clock left no mark on the
    // stored dates.
    QCOMPARE(dump(saoPaulo->folder()), dump(utc->folder()));

    const auto count = [&](const char *sql) { return countIn(*saoPaulo, QString::fromUtf8(sql)); };
    // A plain text comparison is enough with the year first. A midnight pushed back to 23:00 would
    // land on the 3rd and be counted here.
    QCOMPARE(count("SELECT COUNT(*) FROM ZELTA_PCP.TABELA_PCP WHERE ID_FAMILIA IS NOT NULL "
                   "AND DATA_PROGRAMACAO < '2018-11-04'"), 0LL);
    // All 6 orders of the first day must be found on that day, whatever their time.
    QCOMPARE(count("SELECT COUNT(*) FROM ZELTA_PCP.TABELA_PCP WHERE ID_FAMILIA IS NOT NULL "
                   "AND DATA_PROGRAMACAO LIKE '2018-11-04 %'"),
             qlonglong(options.ordersPerDay));
    const qlonglong boxes = count("SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA WHERE ESPECIE_MOVIMENTO = 'PRO' "
                                  "AND ID_TABELA_PCP IS NOT NULL AND DATE(DATA_PRODUCAO) = '2018-11-04'");
    QVERIFY(boxes > 0);
    // At midnight all boxes of the day have exactly this text; with times of day none may have it.
    QCOMPARE(count("SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA WHERE ESPECIE_MOVIMENTO = 'PRO' "
                   "AND ID_TABELA_PCP IS NOT NULL AND DATA_PRODUCAO = '2018-11-04 00:00:00'"),
             timesOfDay ? 0LL : boxes);
    // Catches the other way round the gap, where the skipped 00:00 is moved forward to 01:00.
    QCOMPARE(count("SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA WHERE DATA_PRODUCAO LIKE '2018-11-04 01:00:%'"), 0LL);
}

void tst_ErpSampleDb::existingErpKeptWithoutForce()
{
    testsupport::ErpTestFolder erp;
    {
        // The block closes the folder before the generator is run on it. Country 99 is a marker,
        // and its survival shows whether the data was kept.
        ErpFolder folder(erp.folder());
        platform::db::embedded::execSql(folder.handle(), QStringLiteral("INSERT INTO ZELTA_FIS.PAIS (ID_PAIS, DESCRICAO, SIGLA) "
                                                     "VALUES (99, 'MARCA', 'MRC')"));
    }
    erp::sample::SampleOptions options;
    options.folder = erp.folder();
    options.login = testsupport::ErpTestFolder::demoLogin();
    try {
        erp::sample::generateSampleErp(options);
        // Reached only when nothing was thrown.
        QFAIL("an existing ERP was overwritten");
    } catch (const platform::db::DbError &error) {
        // The text is checked as well as the type, so a DbError with another cause does not pass
        // for the refusal.
        QVERIFY2(error.message().contains(QStringLiteral("já contém um banco do ERP")), qPrintable(error.message()));
    }
    ErpFolder folder(erp.folder());
    QCOMPARE(queryValue(folder.handle(), QStringLiteral("SELECT COUNT(*) FROM ZELTA_FIS.PAIS WHERE ID_PAIS = 99")).toInt(), 1);
}

void tst_ErpSampleDb::forceReplacesOnlyTheErp()
{
    testsupport::ErpTestFolder erp;
    // A file that is no part of the ERP, to show that force leaves it alone.
    QFile notes(QDir(erp.folder()).filePath(QStringLiteral("notas.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("não apagar");
    notes.close();
    {
        ErpFolder folder(erp.folder());
        platform::db::embedded::execSql(folder.handle(), QStringLiteral("INSERT INTO ZELTA_FIS.PAIS (ID_PAIS, DESCRICAO, SIGLA) "
                                                     "VALUES (99, 'MARCA', 'MRC')"));
    }
    erp::sample::SampleOptions options;
    options.folder = erp.folder();
    options.login = testsupport::ErpTestFolder::demoLogin();
    options.force = true;
    erp::sample::generateSampleErp(options);

    ErpFolder folder(erp.folder());
    // The marker must be gone while the 6 companies are there, so the database was generated anew
    // and not just emptied.
    QCOMPARE(queryValue(folder.handle(), QStringLiteral("SELECT COUNT(*) FROM ZELTA_FIS.PAIS WHERE ID_PAIS = 99")).toInt(), 0);
    QCOMPARE(queryValue(folder.handle(), QStringLiteral("SELECT COUNT(*) FROM ZELTA_FIS.EMPRESA")).toInt(), 6);
    // Opens the same file again from its start and compares the whole content.
    QVERIFY(notes.open(QIODevice::ReadOnly));
    QCOMPARE(notes.readAll(), QByteArray("não apagar"));
}

void tst_ErpSampleDb::failedGenerationLeavesNothing()
{
    QTemporaryDir dir;
    erp::sample::SampleOptions options;
    options.folder = dir.path();
    options.login = testsupport::ErpTestFolder::demoLogin();
    // An empty role password is what makes the generation fail here; the rest of the options are
    // as in the other tests.
    options.login.rolePassword.clear();
    QVERIFY_THROWS_EXCEPTION(platform::db::DbError, erp::sample::generateSampleErp(options));
    // The listing includes journal files, so neither a database nor a side file may remain.
    QCOMPARE(schemaFiles(dir.path()), QStringList());
}

void tst_ErpSampleDb::outMustBeAFolder()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("arquivo"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    erp::sample::SampleOptions options;
    options.folder = file;
    options.login = testsupport::ErpTestFolder::demoLogin();
    QVERIFY_THROWS_EXCEPTION(platform::db::DbError, erp::sample::generateSampleErp(options));
    // The refusal must not remove the file or put a folder in its place.
    QVERIFY(QFileInfo(file).isFile());
}

void tst_ErpSampleDb::toolCommandLine()
{
    QTemporaryDir dir;
    // Neither "novo" nor "erp" exists yet, so the tool has to create both levels.
    const QString out = dir.filePath(QStringLiteral("novo/erp"));
    // Under a local clock that skipped the midnight of 04/11/2018.
    const auto run = [](const QStringList &arguments, QByteArray *errors = nullptr, QByteArray *output = nullptr) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set in the child's environment only; the zone of the test process does not change.
        environment.insert(QStringLiteral("TZ"), QStringLiteral("America/Sao_Paulo"));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(R20_SAMPLEDB_EXE), arguments);
        // Also taken when the tool could not be started. The tests expect 0, 1 or 2, so -1 fails
        // each of them.
        if (!tool.waitForFinished(120000))
            return -1;
        if (errors)
            *errors = tool.readAllStandardError();
        if (output)
            *output = tool.readAllStandardOutput();
        return tool.exitCode();
    };
    // No days means no production, which keeps the runs short where only the exit code or the
    // files matter.
    const QString noProduction = QStringLiteral("--days=0");
    QByteArray errors;
    // The tool returns 2 for a wrong command line and 1 when the generation is refused or fails;
    // the checks below keep the two apart.
    QCOMPARE(run({}, &errors), 2);
    QVERIFY(errors.contains("--out"));
    QCOMPARE(run({QStringLiteral("--out"), out, noProduction}), 0);
    QCOMPARE(schemaFiles(out).size(), erp::storedSchemas().size());
    // The same command again: the folder now holds an ERP, and the message has to name the option
    // that would replace it.
    QCOMPARE(run({QStringLiteral("--out"), out, noProduction}, &errors), 1);
    QVERIFY(errors.contains("--force"));
    QCOMPARE(run({QStringLiteral("--out"), out, QStringLiteral("--force"), QStringLiteral("--days=2"),
                  QStringLiteral("--until=2024-03-05"), QStringLiteral("--orders-per-day=3"),
                  QStringLiteral("--lots-per-order=5"), QStringLiteral("--weighings-per-order=4"), QStringLiteral("--seed=9")}),
             0);
    {
        ErpFolder folder(out);
        // 2 days of 3 orders with 4 weighings each are 24, which shows that the options reached
        // the generator.
        QCOMPARE(queryValue(folder.handle(), QStringLiteral("SELECT COUNT(*) FROM ZELTA_PEC.PESAGEM_DESOSSA")).toInt(), 2 * 3 * 4);
        // Weighings always carry a time, so only the first 10 characters, the day, are compared.
        QCOMPARE(queryValue(folder.handle(), QStringLiteral("SELECT MAX(DATA_MOVIMENTO) FROM ZELTA_PEC.PESAGEM_DESOSSA"))
                     .toString()
                     .left(10),
                 QStringLiteral("2024-03-05"));
    }
    // A plant that starts on the day whose midnight the clock skipped, with times of day.
    QByteArray output;
    QCOMPARE(run({QStringLiteral("--out"), out, QStringLiteral("--force"), QStringLiteral("--days=3"),
                  QStringLiteral("--until=2018-11-06"), QStringLiteral("--times-of-day"), QStringLiteral("--orders-per-day=2"),
                  QStringLiteral("--lots-per-order=3"), QStringLiteral("--weighings-per-order=2")},
                 nullptr, &output),
             0);
    QVERIFY2(output.contains("Produção de 2018-11-04 a 2018-11-06"), output.constData());
    {
        ErpFolder folder(out);
        // Both orders of the first day must be on the 4th and away from midnight.
        QCOMPARE(queryValue(folder.handle(), QStringLiteral("SELECT COUNT(*) FROM ZELTA_PCP.TABELA_PCP WHERE "
                                                            "ID_FAMILIA IS NOT NULL AND DATE(DATA_PROGRAMACAO) = '2018-11-04' "
                                                            "AND SUBSTR(DATA_PROGRAMACAO, 12) <> '00:00:00'")).toInt(),
                 2);
        QCOMPARE(queryValue(folder.handle(), QStringLiteral("SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA "
                                                            "WHERE SUBSTR(DATA_PRODUCAO, 12) = '00:00:00'")).toInt(),
                 0);
    }
    const QString other = dir.filePath(QStringLiteral("outro"));
    for (const QString &bad : {QStringLiteral("--days=-1"), QStringLiteral("--until=2024-13-01"),
                               QStringLiteral("--orders-per-day=0"), QStringLiteral("--seed=x")}) {
        QCOMPARE(run({QStringLiteral("--out"), other, bad}, &errors), 2);
        // Cuts the option's name out of the argument: in "--days=-1" the '=' is at index 6, so 4
        // characters from index 2 give "days". The error must name the option that was wrong.
        QVERIFY2(errors.contains(bad.mid(2, bad.indexOf(QLatin1Char('=')) - 2).toUtf8()), errors.constData());
    }
    // The command line is well formed but the connection file does not exist, hence 1 and not 2,
    // and no database may be left behind.
    QCOMPARE(run({QStringLiteral("--out"), other, noProduction, QStringLiteral("--connection"),
                  dir.filePath(QStringLiteral("inexistente.txt"))}, &errors), 1);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("outro/ZELTA_FIS.db"))));
}

// No window system is needed: QImage and QColor work without a GUI application.
QTEST_GUILESS_MAIN(tst_ErpSampleDb)
#include "tst_erp_sampledb.moc"
