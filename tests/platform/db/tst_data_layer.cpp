// The data layer on the embedded engine: parameters found by our own scanner, typed binding, the data
// set's cursor, locate, edit and post, bookmarks, field flags kept across reopen, the grid model.
#include "platform/db/Connection.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/ParamScanner.h"
#include "platform/db/Query.h"
#include "platform/db/embedded/EmbeddedEngine.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform::db;

// Runs the data layer against a real SQLite file in a temporary folder. initTestCase has to come
// first: it writes the three PRODUTO rows, registers the engine and opens the one connection that
// the later queries share. The scanner test needs only the SQL text; the others build their own
// Query, and the last two put a client data set or a grid model on top of it. One test edits the
// description of product 10, and the tests after it compare nothing that depends on that text.
class TestDataLayer : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Declared after the folder, so it is destroyed before the folder is removed from disk.
    Connection connection;

private slots:
    void initTestCase()
    {
        // A one-schema folder: ZELTA_VEN.db with a few products.
        {
            // This connection only writes the fixture. The inner block ends the lives of db and q
            // before removeDatabase, which warns that the connection is still in use if a copy
            // remains.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(dir.filePath(QStringLiteral("ZELTA_VEN.db")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            // SQLite accepts these Oracle type names. DATE gets numeric affinity there, and a date
            // written as text stays text because it does not read as a number.
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE PRODUTO (CODIGO_PRODUTO NUMBER(10), DESCRICAO VARCHAR2(60), "
                                          "PESO NUMBER(10,3), ATIVO NUMBER(1), CADASTRO DATE)")));
            // The rows differ where the tests need it: PICANHA alone is inactive and has a time of
            // day, ACÉM alone has no weight and no date.
            QVERIFY(q.exec(QStringLiteral("INSERT INTO PRODUTO VALUES (10, 'ALCATRA', 1.5, 1, '2024-03-05 00:00:00'), "
                                          "(20, 'PICANHA', 2.25, 0, '2024-03-06 08:30:00'), (30, 'ACÉM', NULL, 1, NULL)")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        registerEmbeddedEngine();
        connection.setDriverId(QStringLiteral("SQLite"));
        // The parameter names the folder, not the file; the queries reach the table through the
        // prefix ZELTA_VEN, which is the file's base name.
        connection.setParam(QStringLiteral("Database"), dir.path());
        connection.open();
    }

    void scannerSkipsLiteralsNamesAndComments_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << "SELECT * FROM T WHERE A = :A AND B = :b" << QStringList{"A", "b"};
        // Names are the same whatever their case, and the first spelling is kept: :P, :P and :p
        // give the single name P.
        QTest::newRow("repeated") << "WHERE X = DECODE(:P, 0, X, :P) AND Y = :p" << QStringList{"P"};
        QTest::newRow("literal") << "SELECT ':NOPE', TO_CHAR(D, 'HH24:MI:SS') FROM T WHERE A = :A" << QStringList{"A"};
        QTest::newRow("quoted name") << "SELECT \"A:B\" FROM T WHERE C = :C" << QStringList{"C"};
        QTest::newRow("line comment") << "SELECT 1 -- :X here\nFROM T WHERE A = :A" << QStringList{"A"};
        QTest::newRow("block comment") << "SELECT /* :X */ 1 FROM T /* :Y\n:Z */ WHERE A = :A" << QStringList{"A"};
        // The doubled quote does not end the literal, so :X is still inside it.
        QTest::newRow("doubled quote") << "SELECT 'it''s :X' FROM T WHERE A = :A" << QStringList{"A"};
        // The colon of := is followed by no name, so only :V counts.
        QTest::newRow("assignment") << "BEGIN X := :V; END;" << QStringList{"V"};
        QTest::newRow("numbered") << "WHERE K = :1" << QStringList{"1"};
        // A literal that is never closed runs to the end of the text and hides :B.
        QTest::newRow("unterminated literal") << "WHERE A = :A AND B = ':B" << QStringList{"A"};
    }
    void scannerSkipsLiteralsNamesAndComments()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        QCOMPARE(distinctParameterNames(sql), names);
    }

    void parametersKeepTheirValuesWhenTheTextChanges()
    {
        Query q(&connection);
        q.setSql({QStringLiteral("SELECT * FROM ZELTA_VEN.PRODUTO WHERE CODIGO_PRODUTO = :COD")});
        q.setParam(QStringLiteral("cod"), 20, ParamType::Integer);
        // Adding a line brings in the parameter DESC; COD must still hold 20, though it was set as
        // "cod".
        q.addSql(QStringLiteral("AND DESCRICAO = :DESC"));
        QCOMPARE(q.params().size(), 2);
        QCOMPARE(q.paramByName(QStringLiteral("COD")).value.toInt(), 20);
        QVERIFY_THROWS_EXCEPTION(DbError, q.paramByName(QStringLiteral("OTHER")));
    }

    void typedBindingAndRepeatedNames_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("integer") << "CODIGO_PRODUTO = :V" << QVariant(20) << int(ParamType::Integer) << QStringList{"PICANHA"};
        // Only 2.25 is above 1.6; the NULL weight of ACÉM compares as neither true nor false and
        // drops out.
        QTest::newRow("double") << "PESO > :V" << QVariant(1.6) << int(ParamType::Float) << QStringList{"PICANHA"};
        QTest::newRow("text") << "DESCRICAO = :V" << QVariant(QStringLiteral("ACÉM")) << int(ParamType::String) << QStringList{"ACÉM"};
        QTest::newRow("date") << "CADASTRO = :V" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)))
                              << int(ParamType::DateTime) << QStringList{"ALCATRA"};
        // One value fills both places: from 6 March 00:00 to 7 March 00:00, which takes in PICANHA
        // at 08:30. The + 1 must therefore mean one day.
        QTest::newRow("date range") << "CADASTRO BETWEEN :V AND :V + 1" << QVariant(QDateTime(QDate(2024, 3, 6), QTime(0, 0)))
                                    << int(ParamType::DateTime) << QStringList{"PICANHA"};
        // With V = 0 the DECODE returns the row's own CODIGO_PRODUTO, so each row equals itself.
        // The zero is bound as a floating-point number and must still match the literal 0.
        QTest::newRow("zero means all") << "CODIGO_PRODUTO = DECODE(:V, 0, CODIGO_PRODUTO, :V)" << QVariant(0.0)
                                        << int(ParamType::Float) << QStringList{"ALCATRA", "PICANHA", "ACÉM"};
        // In SQL nothing equals NULL, so a null value finds no row rather than those with an empty
        // column.
        QTest::newRow("null matches nothing") << "CODIGO_PRODUTO = :V" << QVariant() << int(ParamType::Integer) << QStringList{};
    }
    void typedBindingAndRepeatedNames()
    {
        QFETCH(QString, where);
        QFETCH(QVariant, value);
        QFETCH(int, type);
        QFETCH(QStringList, found);
        Query q(&connection);
        q.setSql({QStringLiteral("SELECT DESCRICAO FROM ZELTA_VEN.PRODUTO"), QStringLiteral("WHERE ") + where,
                  QStringLiteral("ORDER BY CODIGO_PRODUTO")});
        q.setParam(QStringLiteral("V"), value, ParamType(type));
        q.open();
        QStringList names;
        for (; !q.eof(); q.next()) names << q.field(0).asString();
        QCOMPARE(names, found);
    }

    void cursorLocateEditPostAndBookmarks()
    {
        Query q(&connection);
        q.setSql({QStringLiteral("SELECT CODIGO_PRODUTO, DESCRICAO, PESO, CADASTRO FROM ZELTA_VEN.PRODUTO ORDER BY CODIGO_PRODUTO")});
        q.open();
        QCOMPARE(q.recordCount(), 3);
        QCOMPARE(q.recNo(), 1);
        QVERIFY(!q.eof());
        q.last();
        // last() stands on the third row; only a step beyond it sets eof, and the fields still
        // read that row afterwards.
        q.next();
        QVERIFY(q.eof());
        QCOMPARE(q.fieldByName(QStringLiteral("descricao")).asString(), QStringLiteral("ACÉM"));
        QVERIFY(q.fieldByName(QStringLiteral("PESO")).isNull());
        // A null reads as 0.0, so only isNull tells it from a real zero.
        QCOMPARE(q.fieldByName(QStringLiteral("PESO")).asFloat(), 0.0);

        QVERIFY(q.locate(QStringLiteral("DESCRICAO"), QStringLiteral("picanha"), LocateOption::CaseInsensitive));
        QCOMPARE(q.recNo(), 2);
        QCOMPARE(q.fieldByName(QStringLiteral("CADASTRO")).asDateTime(), QDateTime(QDate(2024, 3, 6), QTime(8, 30)));
        const auto mark = q.bookmark();
        QVERIFY(!q.locate(QStringLiteral("DESCRICAO"), QStringLiteral("picanha")));  // case matters by default
        QCOMPARE(q.recNo(), 2);                                                    // the cursor stays
        // Several fields are separated by semicolons and matched in order with the values; both 10
        // and 1.5 have to agree.
        QVERIFY(q.locate(QStringLiteral("CODIGO_PRODUTO;PESO"), QVariantList{10, 1.5}));
        QCOMPARE(q.recNo(), 1);

        q.edit();
        q.fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("ALCATRA COMPLETA"));
        q.gotoBookmark(mark);  // moving posts the edit
        // valueAt counts rows and columns from 0 while recNo counts from 1, so this is DESCRICAO
        // of record 1, read while the cursor stands on record 2.
        QCOMPARE(q.valueAt(0, 1).toString(), QStringLiteral("ALCATRA COMPLETA"));
        QCOMPARE(q.recNo(), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, q.fieldByName(QStringLiteral("NOPE")));
        QVERIFY_THROWS_EXCEPTION(DbError, q.fieldByName(QStringLiteral("DESCRICAO")).setValue(1));  // not editing
    }

    void reopenRunsTheQueryAgainWithCurrentParametersAndKeepsFlags()
    {
        Query q(&connection);
        q.setSql({QStringLiteral("SELECT CODIGO_PRODUTO, DESCRICAO FROM ZELTA_VEN.PRODUTO WHERE ATIVO = :A")});
        q.setParam(QStringLiteral("A"), 1, ParamType::Integer);
        ClientDataSet cds;
        // The client data set gets its rows by running q, so the parameters set on q decide what
        // each open returns.
        cds.setProvider(&q);
        cds.open();
        QCOMPARE(cds.recordCount(), 2);
        cds.fieldByName(QStringLiteral("CODIGO_PRODUTO")).setProviderFlags(ProviderFlags(pfInKey));
        cds.close();
        // Changed while the client data set is closed; the next open finds the one row with ATIVO
        // = 0 instead of the two with 1.
        q.setParam(QStringLiteral("A"), 0, ParamType::Integer);
        cds.open();
        QCOMPARE(cds.recordCount(), 1);
        QCOMPARE(cds.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("PICANHA"));
        QCOMPARE(cds.fieldByName(QStringLiteral("CODIGO_PRODUTO")).providerFlags(), ProviderFlags(pfInKey));
        // This field's flags were never set, so it shows the defaults.
        QCOMPARE(cds.fieldByName(QStringLiteral("DESCRICAO")).providerFlags(), ProviderFlags(pfInUpdate | pfInWhere));
    }

    void gridModelShowsAndTicks()
    {
        // The expected texts below have a decimal comma and the day first. The default locale is
        // process-wide, hence the reset at the end.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        Query q(&connection);
        q.setSql({QStringLiteral("SELECT CODIGO_PRODUTO, PESO, CADASTRO, ATIVO FROM ZELTA_VEN.PRODUTO ORDER BY CODIGO_PRODUTO")});
        q.open();
        DataSetModel model(&q);
        // Column 3 is ATIVO; its state is read and written through CheckStateRole.
        model.setCheckBoxField(3, true);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("PESO"));
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("2,25"));
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("05/03/2024"));
        // The time appears only when it is not midnight: the row above, at 00:00, shows just the
        // date.
        QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("06/03/2024 08:30:00"));
        QCOMPARE(model.index(1, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // No edit() is called on the query first; ticking the box must by itself change ATIVO in
        // the data set from 0 to 1 and signal once.
        QVERIFY(model.setData(model.index(1, 3), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(q.valueAt(1, 3).toInt(), 1);
        q.close();
        // The model follows the data set's state, so closing the query leaves it without rows.
        QCOMPARE(model.rowCount(), 0);
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_GUILESS_MAIN(TestDataLayer)
#include "tst_data_layer.moc"
