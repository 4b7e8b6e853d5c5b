#pragma once
// A sample ERP in a temporary folder, built by the sample generator with the demo's credentials
// (erp/demo-connection.txt). Link the test with r20_erp_fixture.
#include "erp/ConnectionText.h"
#include "erp/sample/SampleErp.h"

#include <QDir>
#include <QTemporaryDir>

#ifndef R20_DEMO_CONNECTION_FILE
#error "link the test with r20_erp_fixture"
#endif

namespace testsupport {

class ErpTestFolder {
public:
    explicit ErpTestFolder(quint64 seed = erp::sample::SampleOptions().seed)
    {
        erp::sample::SampleOptions options;
        options.seed = seed;
        generate(options);
    }

    // A plant of other options (days, orders, ...); the folder and the login are the fixture's.
    explicit ErpTestFolder(const erp::sample::SampleOptions &options) { generate(options); }

    static erp::ErpLogin demoLogin() { return erp::readConnectionFile(QStringLiteral(R20_DEMO_CONNECTION_FILE)); }

    QString folder() const { return m_dir.filePath(QStringLiteral("erp")); }

    // The demo's connection text, with SERVER NAME pointing at this folder.
    QString connectionText() const
    {
        const erp::ErpLogin login = demoLogin();
        return QStringLiteral("DRIVER=SQLite\nSERVER NAME=%1\nUSER NAME=%2\nPASSWORD=%3\nROLE PASSWORD=%4\n"
                              "DEFAULT COMPANY=%5\n")
            .arg(folder(), login.user, login.password, login.rolePassword)
            .arg(login.defaultCompany);
    }

private:
    void generate(erp::sample::SampleOptions options) const
    {
        options.folder = folder();
        options.login = demoLogin();
        erp::sample::generateSampleErp(options);
    }

    QTemporaryDir m_dir;
};

}  // namespace testsupport
