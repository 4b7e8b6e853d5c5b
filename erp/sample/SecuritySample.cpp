// SYS: the application role and the demo account (credentials from the connection text), and the
// companies the account may work with.
#include "erp/ErpAccounts.h"
#include "erp/sample/SampleModule.h"

namespace erp::sample {

namespace {

class SecuritySample : public SampleModule {
public:
    QString name() const override { return QStringLiteral("seguranca"); }

    void generate(SampleContext &context) const override
    {
        const ErpLogin &login = context.options.login;
        if (login.user.isEmpty() || login.password.isEmpty() || login.rolePassword.isEmpty())
            throw platform::db::DbError(
                QStringLiteral("O texto de conexão precisa de USER NAME, PASSWORD e ROLE PASSWORD."));
        SampleRandom random = context.random(name());
        createApplicationRole(context.db, login.rolePassword, random.bytes(16));
        // Company 3 is left out on purpose: the demo account may not select it.
        createAccount(context.db, {login.user, login.password, {QLatin1String(kApplicationRole)}, {1, 2, 4, 5, 6}},
                      random.bytes(16));
    }
};

}  // namespace

std::unique_ptr<SampleModule> makeSecuritySample()
{
    return std::make_unique<SecuritySample>();
}

}  // namespace erp::sample
