#pragma once
// The library's life inside the host process: the application object and its hidden owner window,
// the start-up block, the operations behind the exports (the four of the host interface and the
// export, print, conversion and archive viewing of r20.h), and the release at LibExit and unload.
#include <QString>

class QWidget;

namespace host {

// When the library is loaded: prepares for the process's exit (see unload()).
void atLoad();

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
void abreArquivoR20(const QString &arquivoRaf);                              // the preview, modal
// Destroys the two dialogs, then Global_Library. An application object the library made itself goes
// too, with the owner window. From then on every operation, a second libExit() included, throws
// "A biblioteca já foi liberada (LibExit)." and destroys nothing.
// The same release happens when the host destroys its own QApplication without calling LibExit.
void libExit();
// The library's finaliser. When the library really leaves a running process: what LibExit left, and
// the owner window while the host's application lives. At process exit it does nothing: the database
// session was closed by an exit handler while Qt's globals still existed, and nothing else is touched.
void unload();

}  // namespace host
