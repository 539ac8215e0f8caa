/*
 * The signed-in user changes their own password here. Enter in the old-password box moves focus to
 * the first new box. The button then checks the lengths, then the old password against the store,
 * then that the two new entries match. Only after all of these pass does it store the new one in
 * Base64, call the main window's TiempoACero and unload the window.
 */
#include "CambiarPass.h"

#include "Administracion.h"
#include "Controles.h"
#include "Dialogos.h"
#include "Formularios.h"
#include "Medidas.h"
#include "Principal.h"
#include "Textos.h"
#include "Usuarios.h"

#include <QFormLayout>

namespace {
// The same minimum holds for the old and the new password, so an old entry under 5 characters is
// refused without asking the store.
constexpr int kLargoMinimo = 5;
}

CambiarPass::CambiarPass()
{
    setObjectName(QStringLiteral("CambiarPass"));
    setWindowTitle(QStringLiteral("Cambiar mi contraseña"));

    m_ctanr = Caja(this, QStringLiteral("CTANR"));
    m_ctn1 = Caja(this, QStringLiteral("CTN1"));
    m_ctn2 = Caja(this, QStringLiteral("CTN2"));
    m_cambioPass = Boton(this, QStringLiteral("CambioPass"), QStringLiteral("Cambiar"));

    const QString titulos[] = {QStringLiteral("Contraseña anterior"), QStringLiteral("Contraseña nueva"),
                               QStringLiteral("Reescriba la contraseña nueva")};
    QLineEdit* cajas[] = {m_ctanr, m_ctn1, m_ctn2};
    auto* f = new QFormLayout(this);
    for (int i = 0; i < 3; ++i) {
        cajas[i]->setEchoMode(QLineEdit::Password);
        cajas[i]->setMinimumWidth(180);
        f->addRow(Etiqueta(this, QStringLiteral("Label1%1").arg(i), titulos[i]), cajas[i]);
    }
    f->addRow(m_cambioPass);

    m_ctanr->installEventFilter(this);
    connect(m_cambioPass, &QPushButton::clicked, this, &CambiarPass::CambioPass_Click);
}

bool CambiarPass::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only Enter in the old-password box is caught; returning true keeps the key from reaching the
    // box itself.
    if (objeto == m_ctanr && EsEnter(evento)) {
        CTANR_KeyPress(kEnter);
        return true;
    }
    return Ventana::eventFilter(objeto, evento);
}

void CambiarPass::CTANR_KeyPress(int tecla)
{
    if (tecla == kEnter)
        m_ctn1->setFocus();
}

void CambiarPass::CambioPass_Click()
{
    // The length checks come before ComprobarPass, so an entry too short never reaches the store.
    if (m_ctanr->text().size() < kLargoMinimo) {
        MsgBox(QStringLiteral("Contraseña anterior equivocada"));
        return;
    }
    // A short new password is the new password's fault, not the old one's.
    if (m_ctn1->text().size() < kLargoMinimo || m_ctn2->text().size() < kLargoMinimo) {
        MsgBox(QStringLiteral("La contraseña no puede tener menos de 5 carácteres"));
        return;
    }
    if (!ComprobarPass(m_ctanr->text(), UsuarioActual.Pid)) {
        MsgBox(QStringLiteral("Contraseña anterior incorrecta"), Botones::Aceptar, Icono::Informacion);
        return;
    }
    if (m_ctn1->text() != m_ctn2->text()) {
        MsgBox(QStringLiteral("Las contraseñas nuevas no coinciden"), Botones::Aceptar, Icono::Informacion,
               QStringLiteral("Contraseñas incorrectas"));
        // On a mismatch both new boxes are emptied for retyping, while the checked old password is
        // kept.
        m_ctn1->clear();
        m_ctn2->clear();
        return;
    }
    // When SetPass fails, the window stays open with all three entries as typed.
    if (!SetPass(CodificarBase64(m_ctn1->text()), UsuarioActual.Pid))
        return;
    VentanaPrincipal::TiempoACero();
    Formulario<CambiarPass>::Descargar();
}
