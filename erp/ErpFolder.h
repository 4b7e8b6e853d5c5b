#pragma once
// Direct access to an ERP folder for the ERP's own maintenance (sample data, accounts): a SQLite
// handle with every stored schema file attached under its schema's name. Sessions of users go
// through the embedded engine instead.
#include <QString>

struct sqlite3;

namespace erp {

class ErpFolder {
public:
    enum class Mode { OpenExisting, Create };
    // OpenExisting throws DbError when a schema file is missing; Create makes missing files.
    explicit ErpFolder(const QString &folder, Mode mode = Mode::OpenExisting);
    ~ErpFolder();  // rolls back an open transaction
    ErpFolder(const ErpFolder &) = delete;
    ErpFolder &operator=(const ErpFolder &) = delete;

    sqlite3 *handle() const { return m_db; }
    static QString schemaFile(const QString &folder, const QString &schema);

    void begin();
    void commit();

private:
    sqlite3 *m_db = nullptr;
    bool m_inTransaction = false;
};

}  // namespace erp
