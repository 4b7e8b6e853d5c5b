#pragma once
// A workbook file (.xlsx) written with libxlsxwriter in its constant-memory mode: each sheet's rows go
// to a temporary file as they are written, so a month of data costs no more memory than a day. Rows
// of a sheet are written top to bottom (a row above the last one written is refused).
//
// Cells are typed: numbers with a number format in the report's notation ("#,0;-#,0"), dates with
// the short date format, texts as they stand, sums as formulas with their values. A sheet with a
// header row gets it bold and frozen, with filters over its columns; every column is made as wide as
// its widest text.
//
// The workbook is made in a temporary folder and copied into the file only when complete, under a
// temporary name renamed at the end (QSaveFile): a failure leaves no file and an older file as it was.
// Rows and columns count from 0.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace r20::planilha {

class ArquivoPlanilha;

class Folha {
public:
    QString nome() const { return m_nome; }
    int linhas() const { return m_linhas; }  // rows written, the header included

    // Row 0: the column titles.
    void cabecalho(const QStringList &titulos);
    void texto(int linha, int coluna, const QString &texto);
    // `formato` in the report's notation; empty: as a plain number.
    void numero(int linha, int coluna, double valor, const QString &formato);
    void data(int linha, int coluna, const QDateTime &valor);  // with the time when it is not midnight
    // A field's value as the report prints it: a number (or a text that reads as one, when there is a
    // format) as a number, a date as a date, any other value as its text; null leaves the cell empty.
    void valor(int linha, int coluna, const QVariant &valor, const QString &formato);
    // =SUM(<origem>!<coluna><primeira>:<coluna><ultima>) with its value, in the number format.
    void soma(int linha, int coluna, const Folha &origem, int colunaOrigem, int primeira, int ultima, double valor,
              const QString &formato);

private:
    friend class ArquivoPlanilha;
    Folha(ArquivoPlanilha &arquivo, lxw_worksheet *folha, const QString &nome);
    void marca(int linha, int coluna, int largura);
    void verifica(int erro, int linha) const;
    void termina();

    ArquivoPlanilha &m_arquivo;
    lxw_worksheet *m_folha;
    QString m_nome;
    QList<int> m_larguras;  // widest text of each column, in characters
    int m_colunasCabecalho = 0;
    int m_linhas = 0;
};

class ArquivoPlanilha {
public:
    // Checks that `arquivo` can be written (ReportError otherwise: a folder that does not exist, ...)
    // and starts the workbook.
    explicit ArquivoPlanilha(const QString &arquivo);
    ~ArquivoPlanilha();  // without grava(): nothing is left, neither the file nor a temporary one

    Folha &folha(const QString &nome);  // a new sheet, after the others
    // Finishes the workbook and puts it in place. Throws ReportError.
    void grava();

private:
    friend class Folha;
    lxw_format *formatoNumero(const QString &formato);
    lxw_format *formatoData(bool comHora);
    [[noreturn]] void falha(const QString &motivo) const;

    QString m_nomeArquivo;
    std::unique_ptr<QSaveFile> m_destino;
    QTemporaryDir m_pasta;
    QByteArray m_pastaTemporaria;
    lxw_workbook *m_pastaDeTrabalho = nullptr;
    lxw_format *m_negrito = nullptr;
    QHash<QString, lxw_format *> m_formatos;
    std::vector<std::unique_ptr<Folha>> m_folhas;
};

// A field's value as the report reads a number in it: a number, or a text that reads as one.
bool leNumero(const QVariant &valor, double &numero);

// A number format of the report ("#,0;-#,0", "#,0.000;-#,0.000") as a spreadsheet writes it.
QString formatoDaPlanilha(const QString &formatoRelatorio);

}  // namespace r20::planilha
