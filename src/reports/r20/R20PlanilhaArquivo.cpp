/*
 * Writes typed cells through libxlsxwriter and carries the finished workbook to its destination.
 * ArquivoPlanilha opens the destination first, then has the library build the workbook in a
 * temporary folder; the sheets it hands out share its cell formats and raise their errors through
 * its falha(). While cells are written, a sheet only notes column widths and its last row, which
 * termina() applies once all are known. grava() runs termina() on every sheet, closes the
 * workbook, copies it across and commits it, so it is called once, after the last cell.
 */
#include "reports/r20/R20PlanilhaArquivo.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportError.h"
#include "platform/report/SaveFile.h"
#include "platform/Formats.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <xlsxwriter.h>

using platform::report::ReportError;

namespace r20::planilha {

namespace {

constexpr int kLarguraMaxima = 80;  // characters; longer texts wrap out of sight rather than widen the sheet

// A text as the report reads a number in it (see formatValue).
bool leTexto(const QString &texto, double &numero)
{
    // A text the C locale accepts never reaches the process's locale: "12.5" is twelve and a half
    // whatever that locale's decimal sign. `numero` is overwritten even when both readings fail,
    // so it counts only with a true result.
    bool ok = false;
    numero = QLocale::c().toDouble(texto.trimmed(), &ok);
    if (!ok) numero = QLocale().toDouble(texto.trimmed(), &ok);
    return ok;
}

lxw_datetime dataHora(const QDateTime &valor)
{
    const QDate d = valor.date();
    const QTime t = valor.time();
    // Milliseconds travel as a fraction of the seconds: 12 s and 250 ms give 12.25.
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

// Both indexes count from 0, so row 1, column 2 gives "C2".
QString celula(int linha, int coluna)
{
    char nome[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell(nome, lxw_row_t(linha), lxw_col_t(coluna));
    return QString::fromLatin1(nome);
}

}  // namespace

bool leNumero(const QVariant &valor, double &numero)
{
    // For a value that is neither a number type nor a QString, `numero` is left untouched.
    if (platform::report::isNumberType(valor)) {
        numero = valor.toDouble();
        return true;
    }
    return valor.typeId() == QMetaType::QString && leTexto(valor.toString(), numero);
}

QString formatoDaPlanilha(const QString &formatoRelatorio)
{
    // The report's "#,0" asks for thousands separators before the units digit; a spreadsheet spells
    // it "#,##0". The rest of a section ('0', '#', '.', ';', literal text) is written the same way.
    QString formato = formatoRelatorio;
    // Every section is changed: "#,0;-#,0" becomes "#,##0;-#,##0". A format already spelled
    // "#,##0" does not contain "#,0" and stays as it is.
    formato.replace(QStringLiteral("#,0"), QStringLiteral("#,##0"));
    return formato;
}

// ---------------------------------------------------------------------------------------------------

Folha::Folha(ArquivoPlanilha &arquivo, lxw_worksheet *folha, const QString &nome)
    : m_arquivo(arquivo), m_folha(folha), m_nome(nome)
{
}

void Folha::verifica(int erro, int linha) const
{
    // The library gives the same code for a row past the sheet's end, a column out of range and a
    // row above the last one written, so the row number decides whether the limit is to blame.
    if (erro == LXW_NO_ERROR) return;
    if (erro == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE && linha >= LXW_ROW_MAX)
        m_arquivo.falha(QStringLiteral("a folha \"%1\" passaria do limite de %2 linhas de uma planilha")
                            .arg(m_nome, QLocale().toString(LXW_ROW_MAX)));
    m_arquivo.falha(QStringLiteral("folha \"%1\", linha %2: %3").arg(m_nome).arg(linha + 1).arg(QString::fromUtf8(lxw_strerror(lxw_error(erro)))));
}

void Folha::marca(int linha, int coluna, int largura)
{
    // Called after a write has passed verifica(), so widths and m_linhas cover only cells that
    // were accepted. A first mark in column 3 grows the list to four entries, the skipped ones at
    // 0.
    if (coluna >= m_larguras.size()) m_larguras.resize(coluna + 1, 0);
    m_larguras[coluna] = std::max(m_larguras[coluna], largura);
    m_linhas = std::max(m_linhas, linha + 1);
}

void Folha::cabecalho(const QStringList &titulos)
{
    for (int coluna = 0; coluna < titulos.size(); ++coluna) {
        const QByteArray texto = titulos[coluna].toUtf8();
        verifica(worksheet_write_string(m_folha, 0, lxw_col_t(coluna), texto.constData(), m_arquivo.m_negrito), 0);
        // The filter button takes about two characters beside the title.
        marca(0, coluna, int(titulos[coluna].size()) + 2);
    }
    // Sets how far the filters reach; while it is 0, termina() neither freezes nor filters the
    // sheet.
    m_colunasCabecalho = int(titulos.size());
}

void Folha::texto(int linha, int coluna, const QString &texto)
{
    // An empty text makes no cell and no mark, so a last row holding only empty texts is not
    // counted by linhas().
    if (texto.isEmpty()) return;
    const QByteArray utf8 = texto.toUtf8();
    verifica(worksheet_write_string(m_folha, lxw_row_t(linha), lxw_col_t(coluna), utf8.constData(), nullptr), linha);
    // A text with line breaks is as wide as its longest line: "AB\nCDEF" counts 4, not 7.
    int largura = 0;
    for (const QStringView parte : QStringView(texto).split(QLatin1Char('\n'))) largura = std::max(largura, int(parte.size()));
    marca(linha, coluna, largura);
}

void Folha::numero(int linha, int coluna, double valor, const QString &formato)
{
    verifica(worksheet_write_number(m_folha, lxw_row_t(linha), lxw_col_t(coluna), valor, m_arquivo.formatoNumero(formato)),
             linha);
    // The cell holds the full value and the format only changes its display, so the width is taken
    // from the formatted text, separators included.
    marca(linha, coluna, int(platform::report::formatValue(valor, formato).size()));
}

void Folha::data(int linha, int coluna, const QDateTime &valor)
{
    lxw_datetime quando = dataHora(valor);
    const bool comHora = valor.time() != QTime(0, 0);
    verifica(worksheet_write_datetime(m_folha, lxw_row_t(linha), lxw_col_t(coluna), &quando, m_arquivo.formatoData(comHora)),
             linha);
    marca(linha, coluna, int(platform::dateTimeText(valor).size()));
}

void Folha::valor(int linha, int coluna, const QVariant &valor, const QString &formato)
{
    // Must come before the type tests: a null that still carries a number type would pass the next
    // one and be written as 0.
    if (!valor.isValid() || valor.isNull()) return;
    if (platform::report::isNumberType(valor)) return numero(linha, coluna, valor.toDouble(), formato);
    if (valor.typeId() == QMetaType::QDateTime) return data(linha, coluna, valor.toDateTime());
    if (valor.typeId() == QMetaType::QDate) return data(linha, coluna, valor.toDate().startOfDay());
    double lido = 0;
    // Without a format a text is never read as a number, so a code such as "00123" keeps its
    // zeros.
    if (!formato.isEmpty() && valor.typeId() == QMetaType::QString && leTexto(valor.toString(), lido))
        return numero(linha, coluna, lido, formato);
    texto(linha, coluna, platform::report::formatValue(valor, formato));
}

void Folha::soma(int linha, int coluna, const Folha &origem, int colunaOrigem, int primeira, int ultima, double valor,
                 const QString &formato)
{
    // The library allocates the quoted name and leaves it to the caller, hence free() once it has
    // been copied.
    char *nomeFolha = lxw_quote_sheetname(origem.m_nome.toUtf8().constData());
    const QString folha = QString::fromUtf8(nomeFolha);
    free(nomeFolha);
    const QByteArray formula = QStringLiteral("=SUM(%1!%2:%3)")
                                   .arg(folha, celula(primeira, colunaOrigem), celula(ultima, colunaOrigem))
                                   .toUtf8();
    // The library does not calculate formulas: `valor` is stored as the result shown until a
    // program recalculates, so the caller must pass the sum of exactly these rows. Rows 1 to 4 of
    // column 2 give C2:C5.
    verifica(worksheet_write_formula_num(m_folha, lxw_row_t(linha), lxw_col_t(coluna), formula.constData(),
                                         m_arquivo.formatoNumero(formato), valor),
             linha);
    marca(linha, coluna, int(platform::report::formatValue(valor, formato).size()));
}

void Folha::termina()
{
    for (int coluna = 0; coluna < m_larguras.size(); ++coluna) {
        // One character of margin, then the cap: a widest text of 12 gives 13, one of 200 gives
        // 80.
        const double largura = std::min(m_larguras[coluna] + 1, kLarguraMaxima);
        verifica(worksheet_set_column(m_folha, lxw_col_t(coluna), lxw_col_t(coluna), largura, nullptr), 0);
    }
    if (m_colunasCabecalho == 0) return;
    worksheet_freeze_panes(m_folha, 1, 0);
    // The range includes the header: with 30 data rows m_linhas is 31, and the filters cover rows
    // 0 to 30.
    verifica(worksheet_autofilter(m_folha, 0, 0, lxw_row_t(std::max(m_linhas - 1, 0)), lxw_col_t(m_colunasCabecalho - 1)),
             0);
}

// ---------------------------------------------------------------------------------------------------

ArquivoPlanilha::ArquivoPlanilha(const QString &arquivo)
    : m_nomeArquivo(arquivo), m_destino(platform::report::openSaveFile(arquivo))
{
    if (!m_pasta.isValid())
        throw ReportError(platform::report::cannotCreateFileMessage(
            arquivo, QStringLiteral("não foi possível criar uma pasta temporária (%1).").arg(m_pasta.errorString())));
    m_pastaTemporaria = QFile::encodeName(m_pasta.path());
    lxw_workbook_options opcoes{};
    // In this mode each sheet has its own temporary file, so the top-to-bottom order binds rows
    // within a sheet, and sheets can be written in turns.
    opcoes.constant_memory = LXW_TRUE;
    opcoes.tmpdir = m_pastaTemporaria.data();
    opcoes.use_zip64 = LXW_TRUE;  // a year of data may pass 4 GB of XML before compression
    const QByteArray nome = QFile::encodeName(m_pasta.filePath(QStringLiteral("planilha.xlsx")));
    m_pastaDeTrabalho = workbook_new_opt(nome.constData(), &opcoes);
    // An exception here skips the destructor; the temporary folder and the uncommitted QSaveFile
    // are discarded by their own destructors.
    if (!m_pastaDeTrabalho) falha(QStringLiteral("a biblioteca de planilhas não pôde começar a pasta de trabalho"));
    m_negrito = workbook_add_format(m_pastaDeTrabalho);
    format_set_bold(m_negrito);
}

ArquivoPlanilha::~ArquivoPlanilha()
{
    if (m_pastaDeTrabalho) {
        // Unfinished: the library writes what it has into the temporary folder, which goes with it.
        workbook_close(m_pastaDeTrabalho);
    }
    // Still set only when grava() has not finished; after a commit or a failed copy it is already
    // null.
    if (m_destino) m_destino->cancelWriting();
}

void ArquivoPlanilha::falha(const QString &motivo) const
{
    throw ReportError(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2")
                          .arg(QDir::toNativeSeparators(m_nomeArquivo), motivo));
}

Folha &ArquivoPlanilha::folha(const QString &nome)
{
    lxw_worksheet *folha = workbook_add_worksheet(m_pastaDeTrabalho, nome.toUtf8().constData());
    // The library refuses a name that is too long, has characters a sheet name cannot hold, or is
    // already used in the workbook.
    if (!folha) falha(QStringLiteral("a folha \"%1\" não pôde ser criada").arg(nome));
    // Held by pointer so that the reference returned stays valid when later sheets make the vector
    // grow.
    m_folhas.push_back(std::unique_ptr<Folha>(new Folha(*this, folha, nome)));
    return *m_folhas.back();
}

lxw_format *ArquivoPlanilha::formatoNumero(const QString &formato)
{
    if (formato.isEmpty()) return nullptr;  // "General": whole numbers without separators, as the report
    // A new key yields a null slot, filled once. The library keeps every format added until the
    // workbook closes, so making one per cell would grow with the data.
    lxw_format *&f = m_formatos[formato];
    if (!f) {
        f = workbook_add_format(m_pastaDeTrabalho);
        format_set_num_format(f, formatoDaPlanilha(formato).toUtf8().constData());
    }
    return f;
}

lxw_format *ArquivoPlanilha::formatoData(bool comHora)
{
    // The process's short date format ("dd/MM/yyyy") in a spreadsheet's letters ("dd/mm/yyyy").
    const QString formato = platform::shortDateFormat().toLower() + (comHora ? QStringLiteral(" hh:mm:ss") : QString());
    // The prefix keeps date formats apart from the number formats stored in the same table.
    lxw_format *&f = m_formatos[QStringLiteral("data:") + formato];
    if (!f) {
        f = workbook_add_format(m_pastaDeTrabalho);
        format_set_num_format(f, formato.toUtf8().constData());
    }
    return f;
}

void ArquivoPlanilha::grava()
{
    for (const auto &folha : m_folhas) folha->termina();
    // workbook_close() frees the workbook even when it fails, so the member is cleared first;
    // otherwise the destructor would close it a second time.
    lxw_workbook *pasta = std::exchange(m_pastaDeTrabalho, nullptr);
    // Cleared so that a value left by an earlier call is not reported as the cause.
    errno = 0;
    const lxw_error erro = workbook_close(pasta);
    // A disk that fills is the usual cause: then the system's words say it best.
    if (erro != LXW_NO_ERROR)
        falha(errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QString::fromUtf8(lxw_strerror(erro)));

    QFile feita(m_pasta.filePath(QStringLiteral("planilha.xlsx")));
    if (!feita.open(QIODevice::ReadOnly)) falha(feita.errorString());
    QByteArray bloco;
    while (!(bloco = feita.read(1 << 20)).isEmpty()) {
        if (m_destino->write(bloco) != bloco.size()) break;
    }
    // read() returns an empty block both at the end and on an error; these two tests tell them
    // apart.
    const bool lida = feita.error() == QFileDevice::NoError && feita.atEnd();
    if (!lida || m_destino->error() != QFileDevice::NoError || !m_destino->flush() || !m_destino->commit()) {
        // A short write on a full disk keeps no reason in Qt: the system's words are asked for.
        const QString motivo = lida ? platform::report::writeFailureReason(*m_destino) : feita.errorString();
        // The reason is taken before this point because the QSaveFile that holds it is about to be
        // discarded.
        m_destino->cancelWriting();
        m_destino.reset();
        falha(motivo);
    }
    m_destino.reset();
}

}  // namespace r20::planilha
