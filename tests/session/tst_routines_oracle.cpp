// The database routines as Oracle receives them: exact statements, bound types, and how each reads
// the answer. Run against the recording stand-in of the Oracle driver.
#include "RecordingDriver.h"
#include "RecordingSession.h"
#include "platform/db/DbTypes.h"
#include "session/DatabaseRoutines.h"
#include "session/U_Global_Library.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

using platform::db::DbError;

// Each test calls a routine, then reads back the statements the recording driver kept and compares
// their text, their binds and the value the routine made of a canned answer. One session serves
// the whole class, while init empties the recording and the responder before every test and every
// data row, so the first recorded statement belongs to the running test. Tests that need rows or
// an error install them with answerFor before calling the routine. A slot with a _data partner
// runs once per row of that table.
class TestRoutinesOracle : public QObject {
    Q_OBJECT
    testsupport::recording::Answer answerFor(const QString &sqlStart, const testsupport::recording::Answer &answer)
    {
        // Captured by copy, because the responder is kept and runs later, after answerFor has
        // returned. The prefix match is case-sensitive, and a statement that does not match gets a
        // default Answer.
        testsupport::recording::setResponder([=](const testsupport::recording::Statement &s) {
            return s.sql.startsWith(sqlStart) ? answer : testsupport::recording::Answer{};
        });
        return answer;
    }

private slots:
    void initTestCase()
    {
        // QtTest runs this before the first init, so anything that opening the session records is
        // cleared before a test looks at the list.
        testsupport::recording::openSession();
    }
    void cleanupTestCase()
    {
        testsupport::recording::closeSession();
    }
    void init()
    {
        testsupport::recording::clear();
        // Without this reset, a canned answer from one test would still reply to the statements of
        // the next.
        testsupport::recording::setResponder({});
    }

    void insereClausulaInByType_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("columnLine");
        QTest::addColumn<int>("boundType");
        // The integer rows all expect a 64-bit bind, whatever their width. The blank after the
        // parenthesis belongs to the expected SQL; the DATA row has none.
        QTest::newRow("int16") << QVariant::fromValue<short>(7) << "NUMERO ) " << int(QMetaType::LongLong);
        QTest::newRow("int32") << QVariant(123456) << "NUMERO ) " << int(QMetaType::LongLong);
        QTest::newRow("byte") << QVariant::fromValue<uchar>(200) << "NUMERO ) " << int(QMetaType::LongLong);
        QTest::newRow("single") << QVariant::fromValue<float>(1.5f) << "NUMERO ) " << int(QMetaType::Double);
        // The bind follows the variant's type and not its value: 4.0 has no fraction, yet it must
        // stay a Double.
        QTest::newRow("whole double") << QVariant(4.0) << "NUMERO ) " << int(QMetaType::Double);
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << "DATA )" << int(QMetaType::QDateTime);
        QTest::newRow("text") << QVariant(QStringLiteral("MI")) << "CARACTER ) " << int(QMetaType::QString);
        QTest::newRow("8-bit text") << QVariant(QByteArray("US")) << "CARACTER ) " << int(QMetaType::QString);
    }
    void insereClausulaInByType()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, columnLine);
        QFETCH(int, boundType);
        InsereClausulaIn(3, value);
        // The size is checked before first() is used, since a failed QCOMPARE leaves the test and
        // first() needs a non-empty list.
        QCOMPARE(testsupport::recording::statements().size(), 1);
        const auto s = testsupport::recording::statements().first();
        // The column line closes the parenthesis opened before it. For int16 the text is "( CHAVE
        // , ", then "NUMERO ) ", then "VALUES ( :CHAVE , :DADOS )", each on its own line.
        QCOMPARE(s.sql, QStringLiteral("INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , \n") + columnLine +
                            QStringLiteral("\nVALUES ( :CHAVE , :DADOS )"));
        QCOMPARE(s.binds.value(QStringLiteral(":CHAVE")).toInt(), 3);
        QCOMPARE(s.binds.value(QStringLiteral(":DADOS")).typeId(), boundType);
    }

    void insereClausulaInRejects_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("empty") << QVariant();
        // Unlike the row above, this variant has a type, int, but no value. An int with a value is
        // accepted, so being null is what gets it refused.
        QTest::newRow("null") << QVariant(QMetaType::fromType<int>());
        QTest::newRow("boolean") << QVariant(true);
        // Refusal goes by the type passed in: int64 is turned down even though the accepted
        // integers are themselves bound as LongLong.
        QTest::newRow("int64") << QVariant(qint64(1));
        QTest::newRow("uint32") << QVariant(1u);
        QTest::newRow("int8") << QVariant::fromValue<qint8>(1);
        QTest::newRow("uint16") << QVariant::fromValue<quint16>(1);
        QTest::newRow("array") << QVariant(QVariantList{1, 2});
    }
    void insereClausulaInRejects()
    {
        QFETCH(QVariant, value);
        // Handlers are tried in order, so DbError comes first to tell a database failure from a
        // refusal. If nothing is thrown, the QFAIL after the call ends the test.
        try {
            InsereClausulaIn(1, value);
            QFAIL("accepted a value of a type it must refuse");
        } catch (const DbError &) {
            QFAIL("a refused value is not a database failure");
        } catch (const platform::Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Tipo de dado inválido!"));
        }
        // The type check has to come before any SQL is sent, so a refused value leaves no
        // statement behind.
        QVERIFY(testsupport::recording::statements().isEmpty());
    }

    // A list goes as one batch per run of values of one type, through InsereClausulaIn's very text.
    void insereClausulaInListaBatchesTheSameInsert()
    {
        // Three runs are expected: 11, 12, 13 as numbers; "MI" and "US" together, since both kinds
        // of text are bound as QString; then 14 alone. The last number is not merged with the
        // first three, because a run holds neighbours only.
        const QVariantList values{QVariant(11.0), QVariant(12.0), QVariant(13.0), QVariant(QStringLiteral("MI")),
                                  QVariant(QByteArray("US")), QVariant(14)};
        InsereClausulaInLista(1, values);
        const auto batches = testsupport::recording::statements();
        QCOMPARE(batches.size(), 3);
        const QString text = QStringLiteral("INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , \n%1\nVALUES ( :CHAVE , :DADOS )");
        QCOMPARE(batches[0].sql, text.arg(QStringLiteral("NUMERO ) ")));
        QCOMPARE(batches[1].sql, text.arg(QStringLiteral("CARACTER ) ")));
        QCOMPARE(batches[2].sql, text.arg(QStringLiteral("NUMERO ) ")));
        // The last run holds a single value and still goes as a batch, not as a plain execution.
        for (const auto &batch : batches) QVERIFY(batch.batch);
        // A batch binds one list per placeholder, so the key 1 is repeated for each of the three
        // values.
        QCOMPARE(batches[0].binds.value(QStringLiteral(":CHAVE")).toList(), (QVariantList{1LL, 1LL, 1LL}));
        QCOMPARE(batches[0].binds.value(QStringLiteral(":DADOS")).toList(), (QVariantList{11.0, 12.0, 13.0}));
        QCOMPARE(batches[1].binds.value(QStringLiteral(":DADOS")).toList(), (QVariantList{QStringLiteral("MI"), QStringLiteral("US")}));
        QCOMPARE(batches[2].binds.value(QStringLiteral(":DADOS")).toList(), QVariantList{14LL});
        // Empties the recording so that the final check speaks only of the call with an empty
        // list, which must send nothing.
        testsupport::recording::clear();
        InsereClausulaInLista(1, {});
        QVERIFY(testsupport::recording::statements().isEmpty());
    }

    void insereClausulaInListaChecksEveryValueFirst()
    {
        try {
            // The refused value comes last on purpose. The two doubles form a valid run, so a
            // routine that sent runs as it met them would already have recorded a batch before it
            // threw.
            InsereClausulaInLista(1, {QVariant(1.0), QVariant(2.0), QVariant(true)});
            QFAIL("accepted a value of a type it must refuse");
        } catch (const platform::Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Tipo de dado inválido!"));
        }
        QVERIFY(testsupport::recording::statements().isEmpty());
    }

    void limpaClausulaIn()
    {
        LimpaClausulaIn(4);
        const auto s = testsupport::recording::statements().first();
        // The placeholder is spelled :Chave here, not :CHAVE as in the insert, and the comparison
        // is exact.
        QCOMPARE(s.sql, QStringLiteral("DELETE ZELTA.CLAUSULA_IN WHERE CHAVE = :Chave"));
        QCOMPARE(s.binds.value(QStringLiteral(":Chave")).toInt(), 4);
    }

    void buscaCampo_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("statement");
        // An empty condition adds nothing after the key test. Otherwise it is appended on a new
        // line within parentheses, which keep an OR inside the condition from bypassing the key
        // comparison.
        QTest::newRow("no condition") << QString()
                                      << "SELECT DESCRICAO FROM ZELTA_VEN.PRODUTO WHERE CODIGO_PRODUTO = :1";
        QTest::newRow("condition") << "ATIVO = 'S'"
                                   << "SELECT DESCRICAO FROM ZELTA_VEN.PRODUTO WHERE CODIGO_PRODUTO = :1\nAND (ATIVO = 'S')";
    }
    void buscaCampo()
    {
        QFETCH(QString, condition);
        QFETCH(QString, statement);
        // Two rows are answered so that the check below can tell the first from the last.
        answerFor(QStringLiteral("SELECT DESCRICAO"), {{QStringLiteral("DESCRICAO")}, {{QStringLiteral("ALCATRA")}, {QStringLiteral("PICANHA")}}, {}});
        const QVariant found = BuscaCampo(QStringLiteral("ZELTA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                                          QStringLiteral("CODIGO_PRODUTO"), condition, 1234.0);
        QCOMPARE(found.toString(), QStringLiteral("ALCATRA"));  // the first row the database returns
        const auto s = testsupport::recording::statements().first();
        QCOMPARE(s.sql, statement);
        QCOMPARE(s.binds.value(QStringLiteral(":1")).typeId(), QMetaType::Double);
    }

    void buscaCampoNoRowIsNullAndNullColumnIsEmptyText()
    {
        // No responder is set at this point, so the query finds no row and the result must be a
        // null variant.
        const QVariant none = BuscaCampo(QStringLiteral("ZELTA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                                         QStringLiteral("CODIGO_PRODUTO"), QString(), 1.0);
        QVERIFY(none.isNull());
        // Now there is a row, but its column is null. The result must be empty text that is not
        // null, so isNull() lets a caller tell a missing row from an empty column.
        answerFor(QStringLiteral("SELECT"), {{QStringLiteral("DESCRICAO")}, {{QVariant()}}, {}});
        const QVariant empty = BuscaCampo(QStringLiteral("ZELTA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                                          QStringLiteral("CODIGO_PRODUTO"), QString(), 1.0);
        QVERIFY(!empty.isNull());
        QCOMPARE(empty.toString(), QString());
    }

    void empresaAtual_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<int>("company");
        // The database answers a double, which must come back as the int 2; a null answer means no
        // company and must come back as 0.
        QTest::newRow("selected") << QVariant(2.0) << 2;
        QTest::newRow("none selected") << QVariant() << 0;
    }
    void empresaAtual()
    {
        QFETCH(QVariant, answer);
        QFETCH(int, company);
        // Lower case matters: the routine's statement starts with "select", and an upper-case
        // prefix would not match it.
        answerFor(QStringLiteral("select"), {{QStringLiteral("EMPRESA")}, {{answer}}, {}});
        QCOMPARE(EmpresaAtual(), company);
        // Comparing the whole list also proves that the routine ran just this one statement.
        QCOMPARE(testsupport::recording::statementTexts(), QStringList{QStringLiteral("select ZELTA.PKG_ZELTA.Get_Empresa EMPRESA from dual")});
    }

    void serverClock()
    {
        const QDateTime server(QDate(2026, 12, 15), QTime(8, 30, 5));
        // The alias is quoted in the SQL, so Oracle keeps its mixed case and the column is
        // answered as Data, not DATA.
        answerFor(QStringLiteral("SELECT SYSDATE"), {{QStringLiteral("Data")}, {{server}}, {}});
        QCOMPARE(GetDataHoraServidor(), server);
        QCOMPARE(testsupport::recording::statementTexts(), QStringList{QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    }

    void logo_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("bitmap") << "BMP" << true;
        // The bytes are a valid PNG, yet no image may result: the routine must read the column as
        // BMP and not detect the format by itself.
        QTest::newRow("png is not a bitmap") << "PNG" << false;
        QTest::newRow("no logo") << "" << false;
    }
    void logo()
    {
        QFETCH(QString, format);
        QFETCH(bool, loaded);
        QByteArray bytes;
        if (!format.isEmpty()) {
            // Unequal sides, 8 by 4, so that swapped dimensions would show in the size check.
            QImage image(8, 4, QImage::Format_RGB32);
            image.fill(Qt::red);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // The format is named because a buffer has no file suffix to derive it from.
            image.save(&buffer, format.toLatin1());
        }
        // With no format nothing was drawn, and the column is answered as null instead of as empty
        // bytes.
        answerFor(QStringLiteral("SELECT LOGOTIPO"), {{QStringLiteral("LOGOTIPO")}, {{format.isEmpty() ? QVariant() : QVariant(bytes)}}, {}});
        const QImage logo = GetLogotipoEmpresa();
        QCOMPARE(!logo.isNull(), loaded);
        if (loaded) QCOMPARE(logo.size(), QSize(8, 4));
        QCOMPARE(testsupport::recording::statementTexts(),
                 QStringList{QStringLiteral("SELECT LOGOTIPO FROM ZELTA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = ZELTA.PKG_ZELTA.GET_EMPRESA")});
    }

    void logoSwallowsDatabaseErrors()
    {
        // The third field of the answer is the error text. The routine must turn the failure into
        // a null image, the same result as for a company without a logo.
        answerFor(QStringLiteral("SELECT LOGOTIPO"), {{}, {}, QStringLiteral("ORA-00942: table or view does not exist")});
        QVERIFY(GetLogotipoEmpresa().isNull());
    }
};

QTEST_MAIN(TestRoutinesOracle)
#include "tst_routines_oracle.moc"
