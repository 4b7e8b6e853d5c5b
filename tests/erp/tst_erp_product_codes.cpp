// Product codes as the ERP holds them, as text, some with leading zeros ("02007"), through the
// library's statements on a small sample plant: each answer is the one Oracle gives for the same
// statement and values.
#include "erp/EmbeddedErp.h"
#include "support/ErpTestFolder.h"
#include "platform/db/Query.h"
#include "reports/r20/R20Queries.h"
#include "session/DatabaseRoutines.h"
#include "session/U_Global_Library.h"

#include <QTest>

using namespace platform::db;

namespace {

const QDate kLastDay(2024, 3, 5);

erp::sample::SampleOptions smallPlant()
{
    erp::sample::SampleOptions options;
    options.days = 2;
    options.lastDay = kLastDay;
    options.ordersPerDay = 20;
    options.lotsPerOrder = 60;
    options.weighingsPerOrder = 10;
    return options;
}

QVariant lookUp(const QVariant &code)
{
    return BuscaCampo(QStringLiteral("ZELTA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_PRODUTO"),
                      QString(), code);
}

}  // namespace

class tst_ErpProductCodes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pickerListsTheCodesAsText();
    void lookupComparesTheCodeWithTheValue_data();
    void lookupComparesTheCodeWithTheValue();
    void productFilterOfTheMainQuery_data();
    void productFilterOfTheMainQuery();
    void usLotCodeCarriesTheCodeAsWritten();

private:
    // The main query's rows for every production order of the plant, with the product filter bound
    // to `produto`: each row's product code and US lot code.
    QList<QPair<int, QString>> mainQueryRows(const QVariant &produto, ParamType type);

    std::unique_ptr<testsupport::ErpTestFolder> m_erp;
};

void tst_ErpProductCodes::initTestCase()
{
    erp::installEmbeddedErp();
    m_erp = std::make_unique<testsupport::ErpTestFolder>(smallPlant());
    const erp::ErpLogin login = testsupport::ErpTestFolder::demoLogin();
    Global_Library = new TGlobal_Library;
    Connection *connection = Global_Library->DBXConnection;
    connection->setDriverId(QStringLiteral("SQLite"));
    connection->setParam(QStringLiteral("Database"), m_erp->folder());
    connection->setParam(QStringLiteral("User_Name"), login.user);
    connection->setParam(QStringLiteral("Password"), login.password);
    connection->setParam(QStringLiteral("DEFAULT COMPANY"), QString::number(login.defaultCompany));
    Global_Library->setRolePassword(login.rolePassword);
    connection->open();

    // Key 1: every production order of the plant; key 4: none.
    Query orders(connection);
    orders.setSql({QStringLiteral("SELECT ID_TABELA_PCP FROM ZELTA_PCP.TABELA_PCP ORDER BY 1")});
    orders.open();
    QVariantList ids;
    for (; !orders.eof(); orders.next()) ids << orders.field(0).asFloat();
    QVERIFY(ids.size() >= 10);
    LimpaClausulaIn(1);
    LimpaClausulaIn(4);
    InsereClausulaInLista(1, ids);
}

void tst_ErpProductCodes::cleanupTestCase()
{
    delete Global_Library;
    Global_Library = nullptr;
}

// The product picker's statement: codes come back as text, in text order.
void tst_ErpProductCodes::pickerListsTheCodesAsText()
{
    Query q(Global_Library->DBXConnection);
    q.setSql({QStringLiteral("select p.codigo_produto, p.descricao from zelta_ven.produto p order by p.codigo_produto")});
    q.open();
    QCOMPARE(q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).type(), FieldType::String);
    QStringList codes;
    for (; !q.eof(); q.next()) codes << q.field(0).value().toString();
    QCOMPARE(codes.mid(0, 5), (QStringList{"02007", "02204", "02301", "1001", "1002"}));
    QCOMPARE(codes.size(), 24);
}

void tst_ErpProductCodes::lookupComparesTheCodeWithTheValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("found");  // empty: not found
    QTest::newRow("double finds the code with a leading zero") << QVariant(2007.0) << "COXÃO MOLE BOVINO CONGELADO";
    QTest::newRow("integer") << QVariant(2204) << "CUPIM BOVINO RESFRIADO";
    QTest::newRow("double, no leading zero") << QVariant(2001.0) << "PICANHA BOVINA RESFRIADA";
    QTest::newRow("text as written") << QVariant(QStringLiteral("02007")) << "COXÃO MOLE BOVINO CONGELADO";
    QTest::newRow("text compares as text") << QVariant(QStringLiteral("2007")) << "";
    QTest::newRow("no such number") << QVariant(9999.0) << "";
}

// The product field's lookup: a number finds the code that holds it.
void tst_ErpProductCodes::lookupComparesTheCodeWithTheValue()
{
    QFETCH(QVariant, value);
    QFETCH(QString, found);
    const QVariant description = lookUp(value);
    QCOMPARE(description.isNull(), found.isEmpty());
    QCOMPARE(description.toString(), found);
}

QList<QPair<int, QString>> tst_ErpProductCodes::mainQueryRows(const QVariant &produto, ParamType type)
{
    Query q(Global_Library->DBXConnection);
    q.setSql(r20::r20QuerySql(r20::R20Query::Relatorio));
    const QDateTime day = kLastDay.startOfDay();
    for (Param &p : q.params()) {
        const QString name = p.name.toUpper();
        if (name == QLatin1String("CODIGO_PRODUTO")) {
            p.value = produto;
            p.type = type;
        } else if (name.startsWith(QLatin1String("DATA_"))) {
            p.value = day;
            p.type = ParamType::DateTime;
        } else {
            p.value = name == QLatin1String("AGRUPA_LOTE_EUA") ? 1 : 0;  // switches off, every line
            p.type = ParamType::Integer;
        }
    }
    q.open();
    QList<QPair<int, QString>> rows;
    for (; !q.eof(); q.next())
        rows.append({q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asInteger(),
                     q.fieldByName(QStringLiteral("ID_LOTE_SEPARACAO")).asString()});
    return rows;
}

void tst_ErpProductCodes::productFilterOfTheMainQuery_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("products");  // the products of the rows; empty: no row
    QTest::newRow("0: every product") << QVariant(0.0) << int(ParamType::Float) << QList<int>{2001, 2007, 2204};
    QTest::newRow("a number, no leading zero") << QVariant(2001.0) << int(ParamType::Float) << QList<int>{2001};
    // DECODE's result takes the type of its first result, the text column: the number becomes the
    // text '2007', which is not '02007'.
    QTest::newRow("a number, code with a leading zero") << QVariant(2007.0) << int(ParamType::Float) << QList<int>{};
    QTest::newRow("the code as written") << QVariant(QStringLiteral("02007")) << int(ParamType::String) << QList<int>{2007};
}

void tst_ErpProductCodes::productFilterOfTheMainQuery()
{
    QFETCH(QVariant, value);
    QFETCH(int, type);
    QFETCH(QList<int>, products);
    QSet<int> found;
    const auto rows = mainQueryRows(value, ParamType(type));
    for (const auto &row : rows) found.insert(row.first);
    if (products.isEmpty()) {
        QVERIFY(rows.isEmpty());
    } else if (products.size() == 1) {
        QCOMPARE(found, QSet<int>{products.first()});
    } else {
        for (const int product : products) QVERIFY2(found.contains(product), qPrintable(QString::number(product)));
    }
}

// The US lot code: the separation lot's date, the product code as the ERP holds it, the sequence.
void tst_ErpProductCodes::usLotCodeCarriesTheCodeAsWritten()
{
    int usLots = 0;
    for (const auto &[product, lot] : mainQueryRows(QStringLiteral("02204"), ParamType::String)) {
        QCOMPARE(product, 2204);
        if (lot.isEmpty()) continue;
        ++usLots;
        QCOMPARE(lot.size(), 13);
        QVERIFY2(QDate::fromString(lot.left(6), QStringLiteral("ddMMyy")).isValid(), qPrintable(lot));
        QCOMPARE(lot.mid(6, 5), QStringLiteral("02204"));
    }
    QVERIFY(usLots > 0);
}

QTEST_MAIN(tst_ErpProductCodes)
#include "tst_erp_product_codes.moc"
