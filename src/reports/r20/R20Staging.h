#pragma once
// Staging of the R20 filter form's lists in CLAUSULA_IN (key 1 production orders, 2 piece types,
// 3 destinations), on Global_Library's connection. Each list goes to the database in one batch.
#include <QString>

namespace r20 {

// A memo line as a production order: a 32-bit signed decimal integer, blanks allowed before it and
// not after it. Throws "'<line>' não é um número inteiro válido." otherwise.
int converteOrdemProducao(const QString &linha);

// Empties key 1 and stages the memo's orders, one per line, skipping blank lines. A line that does not
// convert stops the staging with its error; the lines before it stay staged.
void InsereOrdemProducao(const QString &memo);

// Empties key 3 and stages every non-blank line as typed (blanks and letter case kept). Returns
// filtrarDestino: 1 when a line was staged.
int InsereDestinos(const QString &memo);

// Empties key 2 and stages 1 (Traseiro), 2 (Ponta de Agulha), 3 (Dianteiro) for the ticked boxes, in
// that order. Returns filtrarTipoPeca: 1 when any box is ticked.
int InsereTiposPeca(bool traseiro, bool pontaAgulha, bool dianteiro);

// True when the memo's text, trimmed, is neither empty nor "0": the user listed production orders.
bool listaOrdensProducao(const QString &memo);

}  // namespace r20
