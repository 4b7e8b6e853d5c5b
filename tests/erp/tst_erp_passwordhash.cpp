// Salted password hashes of the ERP's accounts and roles.
#include "erp/PasswordHash.h"

#include <QTest>

// Checks the ERP's password hashing at two levels. The key derivation runs first on its own, its
// hex output compared with known vectors; then hashPassword and verifyPassword are tried together
// on the stored text, whose parts are joined by '$'. The data method of the verify test makes one
// stored form and alters copies of it, so each row differs from the matching one in one respect.
// No state is shared between the tests, and they can run in any order.
class tst_ErpPasswordHash : public QObject {
    Q_OBJECT
private slots:
    void pbkdf2MatchesPublishedVectors_data();
    void pbkdf2MatchesPublishedVectors();
    void verify_data();
    void verify();
    void saltChangesTheStoredForm();
};

void tst_ErpPasswordHash::pbkdf2MatchesPublishedVectors_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("expectedHex");
    // RFC 7914, section 11 (first 32 bytes), and the widely used "password"/"salt" vectors.
    QTest::newRow("rfc7914 c=1") << QByteArray("passwd") << QByteArray("salt") << 1
                                 << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    QTest::newRow("c=2") << QByteArray("password") << QByteArray("salt") << 2
                         << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    QTest::newRow("c=4096") << QByteArray("password") << QByteArray("salt") << 4096
                            << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
}

void tst_ErpPasswordHash::pbkdf2MatchesPublishedVectors()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, expectedHex);
    // toHex() writes lower-case digits, so the expected values must be lower case as well; their
    // 64 digits stand for 32 bytes.
    QCOMPARE(erp::pbkdf2Sha256(password, salt, iterations).toHex(), expectedHex);
}

void tst_ErpPasswordHash::verify_data()
{
    const QByteArray salt("0123456789abcdef");
    // The salt is fixed, so the rows are the same on each run, and 50 iterations keep the hashing
    // quick.
    const QString stored = erp::hashPassword(QStringLiteral("Desossa#2024"), salt, 50);
    QStringList parts = stored.split(QLatin1Char('$'));
    QStringList fewerIterations = parts;
    // Only the iteration count changes, from 50 to 49: salt and hash stay, yet the right password
    // must no longer match.
    fewerIterations[1] = QStringLiteral("49");
    QStringList hugeIterations = parts;
    // 2000000000 still fits a 32-bit int (at most 2147483647), so the row cannot rely on the
    // number failing to parse.
    hugeIterations[1] = QStringLiteral("2000000000");

    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("matches");
    QTest::newRow("right") << QStringLiteral("Desossa#2024") << stored << true;
    QTest::newRow("wrong") << QStringLiteral("Desossa#2025") << stored << false;
    QTest::newRow("letter case counts") << QStringLiteral("desossa#2024") << stored << false;
    QTest::newRow("empty") << QString() << stored << false;
    QTest::newRow("iterations tampered") << QStringLiteral("Desossa#2024") << fewerIterations.join(QLatin1Char('$')) << false;
    QTest::newRow("iterations absurd") << QStringLiteral("Desossa#2024") << hugeIterations.join(QLatin1Char('$')) << false;
    // A stored value equal to the password, with no '$' in it, must not count as a match.
    QTest::newRow("clear text stored") << QStringLiteral("Desossa#2024") << QStringLiteral("Desossa#2024") << false;
    QTest::newRow("other scheme") << QStringLiteral("x") << QStringLiteral("MD5$1$c2FsdA==$eA==") << false;
    QTest::newRow("empty stored") << QString() << QString() << false;
}

void tst_ErpPasswordHash::verify()
{
    QFETCH(QString, password);
    QFETCH(QString, stored);
    QFETCH(bool, matches);
    QCOMPARE(erp::verifyPassword(password, stored), matches);
}

void tst_ErpPasswordHash::saltChangesTheStoredForm()
{
    // Password and iteration count are the same in both calls and the salts differ in their last
    // character only, so a difference between the results comes from the salt.
    const QString a = erp::hashPassword(QStringLiteral("segredo"), QByteArray("saltsalt1"), 10);
    const QString b = erp::hashPassword(QStringLiteral("segredo"), QByteArray("saltsalt2"), 10);
    QVERIFY(a != b);
    QVERIFY(!a.contains(QStringLiteral("segredo")));
    // verifyPassword is given neither salt nor iteration count, so the stored text has to carry
    // both.
    QVERIFY(erp::verifyPassword(QStringLiteral("segredo"), a));
    QVERIFY(erp::verifyPassword(QStringLiteral("segredo"), b));
}

QTEST_GUILESS_MAIN(tst_ErpPasswordHash)
#include "tst_erp_passwordhash.moc"
