#include "reports/r20/R20Planilha.h"

#include "platform/db/DataSet.h"
#include "platform/db/WallClock.h"
#include "platform/report/ReportError.h"
#include "reports/r20/R20Layout.h"
#include "platform/report/XlsxWriter.h"

#include <QDateTime>

using platform::db::DataSet;
using platform::report::DataTextComponent;
using platform::report::DBCalc;
using platform::report::ReportError;
using platform::report::XlsxSheet;
using platform::report::XlsxWorkbook;

namespace r20 {

namespace {

// A column of a sheet: its title, and the element of the layout that prints it (its field, data set
// and format are the column's).
struct Coluna {
    QString titulo;
    const DataTextComponent *campo;
};

QList<Coluna> colunasSaidas(const TR20Layout &l)
{
    return {{QStringLiteral("O.P."), l.ppDBText11},
            {QStringLiteral("Habilitação"), l.ppDBText4},
            {QStringLiteral("Lote EUA"), l.ppDBText2},
            {QStringLiteral("Destino"), l.ppdbMemoDestino},
            {QStringLiteral("Produto"), l.ppDBText25},
            {QStringLiteral("Descrição"), l.ppDBMemoDescProduto},
            {QStringLiteral("Código de Rastreabilidade"), l.ppDBText12},
            {QStringLiteral("Conservação"), l.ppDBText29},
            {QStringLiteral("Peças"), l.ppDBText5},
            {QStringLiteral("Volume (cx)"), l.ppDBText8},
            {QStringLiteral("Peso"), l.ppDBText9}};
}

// The entries sub-report's columns; its own O.P. is the order of the page, the first column of the sheet.
QList<Coluna> colunasEntradas(const TR20Layout &l)
{
    return {{QStringLiteral("Entradas"), l.ppDBMemoDescricaoMP}, {QStringLiteral("Rastreabilidade"), l.ppDBText7},
            {QStringLiteral("Certificado"), l.ppDBMemo1},         {QStringLiteral("Data Abate"), l.ppDBText1},
            {QStringLiteral("Embalagem"), l.ppDBText17},          {QStringLiteral("Peças"), l.ppDBText14},
            {QStringLiteral("Peso"), l.ppDBText18},               {QStringLiteral("SIF"), l.ppDBText15}};
}

QList<Coluna> colunasEntradasPorHabilitacao(const TR20Layout &l)
{
    return {{QStringLiteral("Entradas"), l.ppDBText38},   {QStringLiteral("Rastreabilidade"), l.ppDBText40},
            {QStringLiteral("Habilitação"), l.ppDBText45}, {QStringLiteral("Data Abate"), l.ppDBText41},
            {QStringLiteral("Embalagem"), l.ppDBText42},   {QStringLiteral("Peças"), l.ppDBText43},
            {QStringLiteral("Peso"), l.ppDBText44},        {QStringLiteral("SIF"), l.ppDBText3}};
}

QStringList titulos(const QList<Coluna> &colunas)
{
    QStringList t;
    for (const Coluna &c : colunas) t << c.titulo;
    return t;
}

int indice(const DataSet &dados, const QString &campo)
{
    const int i = dados.fieldIndex(campo);
    if (i < 0)
        throw ReportError(QStringLiteral("Campo \"%1\" não encontrado no conjunto de dados \"%2\".")
                              .arg(campo, dados.objectName()));
    return i;
}

// Where a group of the report closes, it prints a total: its caption, and the sums of its elements.
struct Total {
    Total(const QString &legenda, QList<const DBCalc *> somas, int chaves)
        : legenda(legenda), somas(std::move(somas)), chaves(chaves)
    {
    }

    QString legenda;
    QList<const DBCalc *> somas;
    int chaves;  // how many of the first columns of "Saídas" name the group (O.P.; or up to the destination)
    QList<int> colunas;  // of the sums in "Saídas"
    QList<double> valores;
    int primeira = 1;  // first row of the group in "Saídas"

    void abre(int linha)
    {
        primeira = linha;
        valores.fill(0, somas.size());
    }
};

class Escrita {
public:
    Escrita(TR20Layout &layout, XlsxWorkbook &pasta)
        : m_layout(layout), m_saidas(pasta.sheet(QStringLiteral("Saídas"))),
          m_entradas(pasta.sheet(QStringLiteral("Entradas"))), m_totais(pasta.sheet(QStringLiteral("Totais"))),
          m_colunas(colunasSaidas(layout)),
          m_destino(layout.ppLabel3->caption(), {layout.ppDBCalc3, layout.ppDBCalc1, layout.ppDBCalc2}, 4),
          m_ordem(layout.ppLabel28->caption(), {layout.ppDBCalc8, layout.ppDBCalc9, layout.ppDBCalc10}, 1)
    {
    }

    R20PlanilhaResumo escreve();

private:
    int colunaDaSoma(const DBCalc *soma) const;
    void escreveEntradas(int linhaRelatorio);
    void escreveTotal(Total &total, int linhaRelatorio, int ultima);

    TR20Layout &m_layout;
    XlsxSheet &m_saidas;
    XlsxSheet &m_entradas;
    XlsxSheet &m_totais;
    QList<Coluna> m_colunas;
    QList<int> m_campos;  // of m_colunas in cds_Relatorio
    Total m_destino;
    Total m_ordem;
    bool m_cabecalhoEntradas = false;
    R20PlanilhaResumo m_resumo;
};

int Escrita::colunaDaSoma(const DBCalc *soma) const
{
    for (int c = 0; c < m_colunas.size(); ++c)
        if (m_colunas[c].campo->dataField().compare(soma->dataField(), Qt::CaseInsensitive) == 0) return c;
    throw ReportError(QStringLiteral("A soma \"%1\" não tem coluna na planilha.").arg(soma->objectName()));
}

R20PlanilhaResumo Escrita::escreve()
{
    DataSet *dados = m_layout.PipelineRelatorio;
    m_saidas.header(titulos(m_colunas));
    QStringList totais = titulos(m_colunas.mid(0, 4));
    totais << QStringLiteral("Total");
    for (const DBCalc *soma : m_destino.somas) totais << m_colunas[colunaDaSoma(soma)].titulo;
    m_totais.header(totais);

    const int linhas = dados && dados->isActive() ? dados->recordCount() : 0;
    for (const Coluna &c : m_colunas) m_campos << (linhas > 0 ? indice(*dados, c.campo->dataField()) : -1);
    for (Total *total : {&m_destino, &m_ordem})
        for (const DBCalc *soma : total->somas) total->colunas << colunaDaSoma(soma);

    // The report's groups, outermost first, break where their field changes from one row to the next
    // (an outer break closes every inner group): the same levels the report opens and closes.
    const QList<platform::report::Group *> grupos = m_layout.ppRelatorio->groups();
    QList<int> quebras;
    if (linhas > 0)
        for (const platform::report::Group *g : grupos) quebras << indice(*dados, g->breakField());
    const auto nivelDaQuebra = [&](int linha) {  // between `linha` and the next row
        for (int g = 0; g < quebras.size(); ++g)
            if (dados->valueAt(linha, quebras[g]) != dados->valueAt(linha + 1, quebras[g])) return g;
        return int(quebras.size());
    };
    const int nivelOrdem = int(grupos.indexOf(m_layout.ppGroup1));
    const int nivelEntradas = int(grupos.indexOf(m_layout.ppGroup3));
    const int nivelDestino = int(grupos.indexOf(m_layout.ppGroup5));

    for (int linha = 0; linha < linhas; ++linha) {
        const int linhaSaida = linha + 1;
        const int abre = linha == 0 ? 0 : nivelDaQuebra(linha - 1);
        if (abre <= nivelOrdem) m_ordem.abre(linhaSaida);
        if (abre <= nivelDestino) m_destino.abre(linhaSaida);
        if (abre <= nivelEntradas) {
            // The order's group header: its handler queries the order's entries again (for the current
            // row) and shows the sub-report the grouping switch chooses.
            dados->setRecNo(linha + 1);
            m_layout.ppGroupHeaderBand3BeforeGenerate();
            escreveEntradas(linha);
        }
        for (int c = 0; c < m_colunas.size(); ++c)
            m_saidas.value(linhaSaida, c, dados->valueAt(linha, m_campos[c]), m_colunas[c].campo->displayFormat());
        for (Total *total : {&m_destino, &m_ordem})
            for (int s = 0; s < total->somas.size(); ++s) {
                double numero = 0;
                if (platform::report::readNumber(dados->valueAt(linha, m_campos[total->colunas[s]]), numero))
                    total->valores[s] += numero;
            }
        const int fecha = linha + 1 == linhas ? 0 : nivelDaQuebra(linha);
        if (fecha <= nivelDestino) escreveTotal(m_destino, linha, linhaSaida);
        if (fecha <= nivelOrdem) escreveTotal(m_ordem, linha, linhaSaida);
    }
    if (!m_cabecalhoEntradas) {
        // No order: the titles of the sub-report the switch would show.
        const bool porHabilitacao = m_layout.filtrosImpressos && m_layout.filtrosImpressos().filtros.totalizarPorHabilitacao;
        m_entradas.header(QStringList{QStringLiteral("O.P.")}
                             + titulos(porHabilitacao ? colunasEntradasPorHabilitacao(m_layout) : colunasEntradas(m_layout)));
    }
    m_resumo.saidas = linhas;
    return m_resumo;
}

void Escrita::escreveEntradas(int linhaRelatorio)
{
    ++m_resumo.ordens;
    const QList<Coluna> colunas =
        m_layout.ppSubReport1->isVisible() ? colunasEntradas(m_layout) : colunasEntradasPorHabilitacao(m_layout);
    if (!m_cabecalhoEntradas) {
        m_entradas.header(QStringList{QStringLiteral("O.P.")} + titulos(colunas));
        m_cabecalhoEntradas = true;
    }
    const QVariant ordem = m_layout.PipelineRelatorio->valueAt(linhaRelatorio, m_campos[0]);
    DataSet *dados = colunas.first().campo->dataSet();
    if (!dados || !dados->isActive()) return;
    QList<int> campos;
    for (const Coluna &c : colunas) campos << indice(*dados, c.campo->dataField());
    for (int linha = 0; linha < dados->recordCount(); ++linha) {
        const int linhaEntrada = ++m_resumo.entradas;
        m_entradas.value(linhaEntrada, 0, ordem, m_colunas[0].campo->displayFormat());
        for (int c = 0; c < colunas.size(); ++c)
            m_entradas.value(linhaEntrada, c + 1, dados->valueAt(linha, campos[c]), colunas[c].campo->displayFormat());
    }
}

void Escrita::escreveTotal(Total &total, int linhaRelatorio, int ultima)
{
    const int linha = ++m_resumo.totais;
    DataSet *dados = m_layout.PipelineRelatorio;
    for (int c = 0; c < total.chaves; ++c)
        m_totais.value(linha, c, dados->valueAt(linhaRelatorio, m_campos[c]), m_colunas[c].campo->displayFormat());
    m_totais.text(linha, 4, total.legenda);
    for (int s = 0; s < total.somas.size(); ++s)
        m_totais.sum(linha, 5 + s, m_saidas, total.colunas[s], total.primeira, ultima, total.valores[s],
                      total.somas[s]->displayFormat());
}

void escreveFiltros(XlsxSheet &folha, const TR20Layout &l)
{
    // The filter lines of the page header as this run prints them, one a row; then the issue date.
    int linha = 0;
    for (const platform::report::Label *rotulo :
         {l.ppLabel20, l.ppLabel24, l.ppLabel16, l.pplbldestino, l.pplblTipoPeca, l.ppLblProduto})
        folha.text(linha++, 0, rotulo->caption());
    ++linha;
    folha.text(linha, 0, l.ppLabelEmissao->caption());
    folha.date(linha, 1, platform::db::wallClock(QDate::currentDate()));
}

}  // namespace

R20PlanilhaResumo gravaPlanilha(TR20Layout &layout, const QString &arquivo)
{
    XlsxWorkbook pasta(arquivo);  // a file that cannot be written fails here, before any data is read
    layout.ppRelatorioBeforePrint();
    escreveFiltros(pasta.sheet(QStringLiteral("Filtros")), layout);
    const R20PlanilhaResumo resumo = Escrita(layout, pasta).escreve();
    pasta.save();
    return resumo;
}

}  // namespace r20
