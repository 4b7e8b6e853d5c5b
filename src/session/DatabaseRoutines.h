#pragma once
// The forms' shared database operations, each on Global_Library->DBXConnection through a query made
// for the call. Database errors reach the caller unchanged (a DbError); only the logo swallows them.
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

// The current company's logo (a Windows bitmap in EMPRESA.LOGOTIPO), or a null image when there is
// none or anything fails on the way.
QImage GetLogotipoEmpresa();

// The value of `Campo` as text in the first row of `Tabela` whose `CampoChave` equals `Valor` (bound
// as a parameter), or a null QVariant when no row matches. A null column gives empty text.
// Tabela, Campo, CampoChave and Condicao come from the program's own code, never from the user.
QVariant BuscaCampo(const QString &Tabela, const QString &Campo, const QString &CampoChave,
                    const QString &Condicao, const QVariant &Valor);

// The company selected in the database session (0 when none).
int EmpresaAtual();

// The database server's clock.
QDateTime GetDataHoraServidor();

// Deletes the staged rows of one key.
void LimpaClausulaIn(int Chave);

// Stages one value under a key, in NUMERO, DATA or CARACTER by the value's type. Any other type throws
// "Tipo de dado inválido!" before touching the database.
void InsereClausulaIn(int Chave, const QVariant &Dados);

// Stages a whole list under a key, in its order: the same rows, through the same INSERT text, as
// InsereClausulaIn value by value, but sent as one batch (array binding) per run of values of one
// type, so a long list costs one statement. Every value is checked first: one of a type not accepted
// throws "Tipo de dado inválido!" and nothing is staged. On the embedded ERP a failing batch leaves
// none of its rows.
void InsereClausulaInLista(int Chave, const QVariantList &Dados);
