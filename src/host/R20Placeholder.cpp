#include "host/R20Placeholder.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace host {

// Stands in for the R20 filter form until it is built: a window with the report's title that says so.
void showR20Form(QWidget *owner, bool modal)
{
    auto *form = new QDialog(owner);
    form->setObjectName(QStringLiteral("F_RRastreabilidadeSinteseDesossaV6"));
    form->setWindowTitle(QStringLiteral("R20 - Rastreabilidade - Sintese de Produção (Desossa)"));
    form->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(form);
    auto *label = new QLabel(QStringLiteral("O formulário de filtros do relatório R20 ainda não está disponível "
                                            "nesta versão da biblioteca."), form);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *close = new QPushButton(QStringLiteral("Fechar"), form);
    QObject::connect(close, &QPushButton::clicked, form, &QDialog::accept);
    layout->addWidget(close);
    form->resize(420, 120);
    if (modal) form->exec();
    else form->show();
}

}  // namespace host
