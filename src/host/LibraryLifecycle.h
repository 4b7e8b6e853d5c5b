#pragma once
// The library's life inside the host process: the application object and its hidden owner window,
// the start-up block, the four operations behind the exports, and the release at LibExit and unload.
#include <QString>

class QWidget;

namespace host {

// Runs once, on the first call from the host: uses the host's QApplication or creates one, creates the
// hidden owner window, then Global_Library and the two search dialogs (in that order, all owned by the
// owner window), then sets the short date format to dd/MM/yyyy.
void ensureStarted();
QWidget *ownerWindow();

void dbSyncXE(const QString &connectionText);  // configures DBXConnection and opens it
void setEmpresa(double codigoEmpresa);
void showR20(bool modal);
int exportaR20(const QString &filtros, const QString &arquivo);            // pages written
int imprimeR20(const QString &filtros, const QString &fila);                // pages printed
int converteArquivoR20(const QString &arquivoRaf, const QString &arquivoPdf);  // pages written
// Destroys the two dialogs, then Global_Library; a second call finds nothing to do. An application
// object the library made itself goes too, with the owner window.
void libExit();
void unload();  // at unload: what LibExit left, and the owner window while the host's application lives

}  // namespace host
