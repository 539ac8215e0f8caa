/*
 * Edits where a complaint's incident happened and its service data: the kind of place (Otros,
 * Agencia or Unidad), a place code, the date and time of the incident, seven detail boxes, the
 * staff involved and the service's range, hours and unit. Setear_Queja must run first: it
 * remembers the complaint number, empties the window if it showed another complaint, and fills the
 * boxes from the stored place. Choosing a kind in Lugar_Click relabels and shows or hides the
 * boxes of the m_dato and m_etiqueta arrays, which share indexes 0 to 9. Enter on the code looks
 * the agency or vehicle up in buscarLugar, Enter on date or time reformats bare digits, and the
 * calendar offers another way to pick the date. Guarda_Click validates, stores through
 * GuardarLugar, refreshes the case window and unloads this one.
 */
#include "Lugar.h"

#include "Aplicacion.h"
#include "Calendario.h"
#include "Controles.h"
#include "Dialogos.h"
#include "Formularios.h"
#include "Lugares.h"
#include "Medidas.h"
#include "Reloj.h"
#include "Textos.h"
#include "Usuarios.h"
#include "VisAtte.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

namespace {

bool soloDigitos(const QString& texto)
{
    // Matches only a non-empty text made entirely of ASCII digits, so an empty text gives false;
    // the static expression is built once and then reused.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    return digitos.match(texto).hasMatch();
}

} // namespace

Lugar::Lugar()
{
    setObjectName(QStringLiteral("Lugar"));
    setWindowTitle(QStringLiteral("Datos del hecho"));

    auto* frame1 = new QGroupBox(QStringLiteral("Lugar del Hecho"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frame2 = new QGroupBox(QStringLiteral("Datos del hecho"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* frame3 = new QGroupBox(QStringLiteral("Datos del Servicio:"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto* lugarH1 = new QGroupBox(frame2);
    lugarH1->setObjectName(QStringLiteral("LugarH1"));
    auto* datos = new QGroupBox(frame2);
    datos->setObjectName(QStringLiteral("Datos"));

    // Created in tab order: kind, code, date, time, details, staff, trip, save.
    m_etiqueta[11] = Etiqueta(frame1, QStringLiteral("Etiqueta11"), QStringLiteral("Seleccione"));
    m_lugar = new QComboBox(frame1);
    m_lugar->setObjectName(QStringLiteral("Lugar"));
    m_lugar->addItems({QStringLiteral("Otros"), QStringLiteral("Agencia"), QStringLiteral("Unidad")});
    m_lugar->setCurrentIndex(-1);

    // Boxes 0 to 2 (code, date, time) sit in lugarH1 and start enabled; boxes 3 to 9 sit in datos
    // and start disabled, and only choosing Otros or looking up a vehicle enables 7 to 9.
    for (int i = 0; i < 10; ++i) {
        QWidget* padre = i < 3 ? lugarH1 : datos;
        m_etiqueta[i] = Etiqueta(padre, QStringLiteral("Etiqueta%1").arg(i), QString());
        m_dato[i] = Caja(padre, QStringLiteral("Dato%1").arg(i));
        m_dato[i]->setEnabled(i < 3);
        // Every box is filtered, but eventFilter acts only on Enter in boxes 0 to 2 and on a
        // double click in the date box.
        m_dato[i]->installEventFilter(this);
    }
    m_etiqueta[1]->setText(QStringLiteral("Fecha del suceso."));
    m_etiqueta[2]->setText(QStringLiteral("Hora del suceso."));

    m_openFecha = new QPushButton(QStringLiteral("..."), lugarH1);
    m_openFecha->setObjectName(QStringLiteral("OpenFecha"));
    m_openFecha->setToolTip(QStringLiteral("Haga click aqui para mostrar fechas"));
    // The calendar stays hidden until the "..." button is pressed, and it hides again after an
    // accepted date.
    m_mv1 = new Calendario(this);
    m_mv1->setObjectName(QStringLiteral("MV1"));
    m_mv1->setVisible(false);

    m_etiqueta[10] = Etiqueta(frame2, QStringLiteral("Etiqueta10"), QStringLiteral("Responsable/s"));
    m_legajos = Caja(frame2, QStringLiteral("Legajos"));

    const QStringList titulosServicio{QStringLiteral("Desde"), QStringLiteral("Hasta"),
                                      QStringLiteral("Horario del servicio"), QStringLiteral("Unidad")};
    QLabel* lblDetServ[4];
    for (int i = 0; i < 4; ++i)
        lblDetServ[i] = Etiqueta(frame3, QStringLiteral("LblDetServ%1").arg(i), titulosServicio[i]);
    m_desde = Caja(frame3, QStringLiteral("Desde"));
    m_hasta = Caja(frame3, QStringLiteral("Hasta"));
    m_horaServ = Caja(frame3, QStringLiteral("Hora_Serv"));
    m_unidad = Caja(frame3, QStringLiteral("Unidad"));

    m_guarda = new QPushButton(QStringLiteral("Guardar"), this);
    m_guarda->setObjectName(QStringLiteral("Guarda"));

    auto* g1 = new QHBoxLayout(frame1);
    g1->addWidget(m_etiqueta[11]);
    g1->addWidget(m_lugar, 1);

    auto* gH1 = new QGridLayout(lugarH1);
    for (int i = 0; i < 3; ++i) {
        gH1->addWidget(m_etiqueta[i], 0, i);
        gH1->addWidget(m_dato[i], 1, i);
    }
    gH1->addWidget(m_openFecha, 1, 3);

    auto* gDatos = new QGridLayout(datos);
    for (int i = 3; i < 10; ++i) {
        // Boxes 3 to 9 go in two columns with each caption above its box: i=3 puts the caption in
        // row 0, column 0 and the box in row 1; i=4 goes to column 1; i=9 puts its caption in row
        // 6, column 0.
        const int fila = ((i - 3) / 2) * 2;
        const int col = (i - 3) % 2;
        gDatos->addWidget(m_etiqueta[i], fila, col);
        gDatos->addWidget(m_dato[i], fila + 1, col);
    }

    auto* g2 = new QGridLayout(frame2);
    g2->addWidget(lugarH1, 0, 0, 1, 2);
    g2->addWidget(datos, 1, 0, 1, 2);
    g2->addWidget(m_etiqueta[10], 2, 0);
    g2->addWidget(m_legajos, 2, 1);

    auto* g3 = new QGridLayout(frame3);
    QLineEdit* cajasServicio[4] = {m_desde, m_hasta, m_horaServ, m_unidad};
    for (int i = 0; i < 4; ++i) {
        g3->addWidget(lblDetServ[i], 0, i);
        g3->addWidget(cajasServicio[i], 1, i);
    }

    auto* principal = new QGridLayout(this);
    principal->addWidget(frame1, 0, 0);
    principal->addWidget(frame2, 1, 0);
    // The calendar sits beside the incident box in column 1, so showing it does not move the other
    // frames down.
    principal->addWidget(m_mv1, 1, 1);
    principal->addWidget(frame3, 2, 0);
    principal->addWidget(m_guarda, 3, 0, 1, 1, Qt::AlignRight);

    // activated fires only on a user's choice, not when Setear_Queja or vaciar set the index in
    // code.
    connect(m_lugar, &QComboBox::activated, this, &Lugar::Lugar_Click);
    connect(m_openFecha, &QPushButton::clicked, this, &Lugar::OpenFecha_Click);
    connect(m_mv1, &Calendario::DateClick, this, &Lugar::MV1_DateClick);
    connect(m_guarda, &QPushButton::clicked, this, &Lugar::Guarda_Click);
}

void Lugar::Form_Load()
{
    // The calendar starts on today's date.
    m_mv1->SetValue(Reloj::Ahora().date());
}

// Finds which of the ten boxes received the event; Enter is consumed after Dato_KeyPress, while a
// double click is handled and then still passed on.
bool Lugar::eventFilter(QObject* objeto, QEvent* evento)
{
    for (int i = 0; i < 10; ++i) {
        if (objeto != m_dato[i])
            continue;
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                Dato_KeyPress(i, kEnter);
                return true;
            }
        } else if (evento->type() == QEvent::MouseButtonDblClick) {
            Dato_DblClick(i);
        }
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void Lugar::Lugar_Click()
{
    // Pending events run first and may close the window, so the method stops if it no longer
    // exists.
    QPointer<Lugar> yo(this);
    Aplicacion::HacerEventos();
    if (!yo)
        return;
    switch (m_lugar->currentIndex()) {
    // Otros: the code and boxes 3 to 6 are hidden and their captions cleared, while 7 to 9 become
    // an editable address, locality and province.
    case 0:
        m_etiqueta[0]->clear();
        m_etiqueta[5]->clear();
        m_etiqueta[6]->clear();
        m_dato[5]->setEnabled(false);
        m_dato[6]->setEnabled(false);
        m_dato[0]->clear();
        m_dato[0]->setVisible(false);
        m_dato[0]->setEnabled(true);
        m_etiqueta[0]->setVisible(false);
        m_dato[5]->setVisible(false);
        m_dato[6]->setVisible(false);
        m_etiqueta[7]->setText(QStringLiteral("Direccion"));
        m_dato[7]->setEnabled(true);
        for (int i = 3; i <= 6; ++i)
            m_etiqueta[i]->setVisible(false);
        m_dato[3]->setVisible(false);
        m_dato[4]->setVisible(false);
        m_dato[8]->setEnabled(true);
        m_dato[8]->setVisible(true);
        m_dato[9]->setVisible(true);
        m_dato[9]->setEnabled(true);
        m_etiqueta[8]->setText(QStringLiteral("Localidad"));
        m_etiqueta[8]->setVisible(true);
        m_etiqueta[9]->setText(QStringLiteral("Provincia"));
        m_etiqueta[9]->setVisible(true);
        break;
    // Agencia: shows the code and boxes 3 and 4 and relabels 0 and 3 to 6; boxes 5 and 6 keep
    // whatever visibility they had until a lookup shows them.
    case 1:
        m_etiqueta[0]->setVisible(true);
        m_dato[0]->setVisible(true);
        m_etiqueta[0]->setText(QStringLiteral("Cod. Agencia"));
        m_etiqueta[3]->setText(QStringLiteral("Agencia"));
        m_etiqueta[4]->setText(QStringLiteral("Teléfono"));
        m_etiqueta[5]->setText(QStringLiteral("Localidad"));
        m_etiqueta[6]->setText(QStringLiteral("Provincia"));
        m_etiqueta[3]->setVisible(true);
        m_etiqueta[4]->setVisible(true);
        m_dato[3]->setVisible(true);
        m_dato[4]->setVisible(true);
        break;
    // Unidad: shows the code and boxes 3 to 6 with vehicle captions; box 6 is relabelled Chasis
    // once a vehicle is looked up.
    case 2:
        m_etiqueta[0]->setVisible(true);
        m_dato[0]->setVisible(true);
        m_etiqueta[3]->setVisible(true);
        m_etiqueta[4]->setVisible(true);
        m_dato[3]->setVisible(true);
        m_dato[4]->setVisible(true);
        m_etiqueta[0]->setText(QStringLiteral("Nr. Coche"));
        m_etiqueta[3]->setText(QStringLiteral("Empresa"));
        m_etiqueta[4]->setText(QStringLiteral("Dominio"));
        m_etiqueta[5]->setVisible(true);
        m_etiqueta[5]->setText(QStringLiteral("Asientos"));
        m_etiqueta[6]->setVisible(true);
        m_etiqueta[6]->setText(QStringLiteral("Localidad"));
        m_dato[5]->setVisible(true);
        m_dato[6]->setVisible(true);
        break;
    // With no kind selected (index -1) nothing changes.
    default: break;
    }
}

void Lugar::Dato_KeyPress(int indice, int tecla)
{
    if (tecla != kEnter)
        return;
    if (indice == 1) {
        const QString t = m_dato[1]->text();
        // Eight digits become a slashed date, for example "12345678" gives "12/34/5678", and focus
        // moves to the time box; any other text stays as it is and focus does not move.
        if (t.size() == 8 && soloDigitos(t)) {
            m_dato[1]->setText(t.mid(0, 2) + QLatin1Char('/') + t.mid(2, 2) + QLatin1Char('/') + t.mid(4, 4));
            m_dato[2]->setFocus();
        }
    } else if (indice == 2) {
        QString t = m_dato[2]->text();
        // "1230" becomes "12:30" and "930" becomes "09:30"; after the first change the text has
        // five characters, so the second check cannot also fire. Other text is written back
        // unchanged, and focus does not move.
        if (t.size() == 4 && soloDigitos(t))
            t = t.mid(0, 2) + QLatin1Char(':') + t.mid(2, 2);
        if (t.size() == 3 && soloDigitos(t))
            t = QLatin1Char('0') + t.mid(0, 1) + QLatin1Char(':') + t.mid(1, 2);
        m_dato[2]->setText(t);
    } else if (indice == 0) {
        buscarLugar();
    }
}

// Fills the place details from the master tables for the code in Dato(0).
void Lugar::buscarLugar()
{
    // Only Agencia and Unidad trigger a lookup; with Otros or no kind selected the boxes are left
    // as they are.
    if (m_lugar->currentIndex() == 1) {
        // The look-up may normalise the code; the box keeps what was typed.
        QString codigo = m_dato[0]->text();
        const RegAgencia a = GetAgencia(codigo);
        // The agency's name, phone, locality, province and address fill boxes 3 to 7, while 8 and
        // 9 are hidden and cleared, since the address comes from the agency.
        MostrarDato(m_dato[3], a.Descripcion);
        MostrarDato(m_dato[4], a.Telefono1);
        MostrarDato(m_dato[5], a.localidad);
        m_dato[5]->setVisible(true);
        MostrarDato(m_dato[6], a.Provincia);
        MostrarDato(m_dato[7], a.Domicilio);
        m_etiqueta[6]->setVisible(true);
        m_etiqueta[5]->setVisible(true);
        m_dato[6]->setVisible(true);
        m_dato[7]->setVisible(true);
        m_etiqueta[7]->setVisible(true);
        m_etiqueta[7]->setText(QStringLiteral("Dirección"));
        m_etiqueta[8]->setVisible(false);
        m_dato[8]->setVisible(false);
        m_etiqueta[9]->setVisible(false);
        m_dato[9]->setVisible(false);
        m_dato[9]->clear();
        m_dato[8]->clear();
    } else if (m_lugar->currentIndex() == 2) {
        // The vehicle's seats, company, plate and chassis fill boxes 3 to 6, and 7 to 9 are
        // enabled so the user can type where the vehicle was.
        const RegCoche c = GetCoche(m_dato[0]->text());
        m_etiqueta[5]->setVisible(true);
        m_dato[5]->setVisible(true);
        m_etiqueta[5]->setText(QStringLiteral("Asientos"));
        MostrarDato(m_dato[5], QString::number(c.Asientos));
        MostrarDato(m_dato[3], c.Empresa.Detalle);
        MostrarDato(m_dato[4], c.Dominio);
        m_etiqueta[6]->setText(QStringLiteral("Chasis"));
        MostrarDato(m_dato[6], c.Chasis);
        m_dato[7]->setEnabled(true);
        m_dato[8]->setEnabled(true);
        m_dato[8]->setVisible(true);
        m_dato[9]->setVisible(true);
        m_dato[0]->setEnabled(true);
        m_etiqueta[7]->setText(QStringLiteral("Direccion"));
        m_etiqueta[8]->setText(QStringLiteral("Localidad"));
        m_etiqueta[8]->setVisible(true);
        m_etiqueta[9]->setText(QStringLiteral("Provincia"));
        m_etiqueta[9]->setVisible(true);
        m_dato[9]->setEnabled(true);
    }
}

void Lugar::Dato_DblClick(int indice)
{
    // A double click on the date box writes today's date; the other boxes ignore it.
    if (indice == 1)
        m_dato[1]->setText(FechaHoy());
}

void Lugar::OpenFecha_Click()
{
    m_mv1->SetVisible(true);
}

void Lugar::MV1_DateClick(const QDate& fecha)
{
    // A future date is refused and the calendar stays open for another pick.
    if (fecha > Reloj::Ahora().date()) {
        MsgBox(QStringLiteral("No se puede cargar una fecha posterior al día de hoy"), Botones::Aceptar,
               Icono::Informacion);
        return;
    }
    m_dato[1]->setText(Calendario::TextoCorto(fecha));
    m_mv1->SetVisible(false);
}

// Back to the state of a freshly opened window.
void Lugar::vaciar()
{
    m_lugar->setCurrentIndex(-1);
    for (int i = 0; i < 10; ++i) {
        m_dato[i]->clear();
        // Restores the constructor's enabling: boxes 0 to 2 on, 3 to 9 off.
        m_dato[i]->setEnabled(i < 3);
        m_dato[i]->setVisible(true);
        m_etiqueta[i]->setVisible(true);
        // Captions 1 and 2 keep the fixed date and time texts set in the constructor; the others
        // are cleared because each kind writes its own.
        if (i != 1 && i != 2)
            m_etiqueta[i]->clear();
    }
    for (QLineEdit* c : {m_legajos, m_desde, m_hasta, m_horaServ, m_unidad})
        c->clear();
    m_guarda->setEnabled(true);
}

void Lugar::Setear_Queja(qint32 nroQueja)
{
    // The one instance may still show another complaint's place; a save would copy it here.
    if (m_nroQuejaLugar != 0 && m_nroQuejaLugar != nroQueja)
        vaciar();
    m_nroQuejaLugar = nroQueja;
    const RegLugar r = GetLugar(nroQueja);
    // With this Tipo_Comprob value the method returns before any box is filled and before the save
    // button's state is set.
    if (r.Tipo_Comprob == -5)
        return;
    // A kind the list does not offer stays unselected: the texts still show, and a save asks
    // for a kind instead of storing one the other windows cannot read.
    if (r.Lugar >= 0 && r.Lugar <= 2) {
        m_lugar->setCurrentIndex(r.Lugar);
        Lugar_Click();
    }
    MostrarDato(m_dato[0], r.Det_Lugar);
    // The lookup runs first and the stored texts are written over its results afterwards, so what
    // was saved is what shows.
    buscarLugar();
    MostrarDato(m_dato[1], r.Fecha);
    MostrarDato(m_dato[2], r.Hora);
    MostrarDato(m_dato[3], r.Dato3);
    MostrarDato(m_dato[4], r.Dato4);
    MostrarDato(m_dato[5], r.Dato5);
    MostrarDato(m_dato[6], r.Dato6);
    MostrarDato(m_dato[7], r.Dato7);
    MostrarDato(m_dato[8], r.Dato8);
    MostrarDato(m_dato[9], r.Dato9);
    MostrarDato(m_desde, r.Desde);
    MostrarDato(m_hasta, r.Hasta);
    MostrarDato(m_unidad, r.Unidad);
    MostrarDato(m_horaServ, r.Hora_Serv);
    MostrarDato(m_legajos, r.Legajos);
    // Below level 2 the save button is disabled once a stored place has been loaded.
    m_guarda->setEnabled(UsuarioActual.Nivel >= 2);
}

void Lugar::Guarda_Click()
{
    const int tipo = m_lugar->currentIndex();
    if (tipo < 0) {
        MsgBox(QStringLiteral("Lugar no seteado"), Botones::Aceptar, Icono::Informacion);
        return;
    }
    RegLugar r = LugarVacio();
    // The kind is stored as the list index: 0 Otros, 1 Agencia, 2 Unidad.
    r.Lugar = static_cast<qint16>(tipo);
    r.Det_Lugar = m_dato[0]->text();
    r.Fecha = m_dato[1]->text();
    r.Hora = m_dato[2]->text();
    r.Dato3 = m_dato[3]->text();
    r.Dato4 = m_dato[4]->text();
    r.Dato5 = m_dato[5]->text();
    r.Dato6 = m_dato[6]->text();
    r.Dato7 = m_dato[7]->text();
    r.Dato8 = m_dato[8]->text();
    r.Dato9 = m_dato[9]->text();
    r.Legajos = m_legajos->text();
    r.Desde = m_desde->text();
    r.Hasta = m_hasta->text();
    r.Hora_Serv = m_horaServ->text();
    r.Unidad = m_unidad->text();
    r.Tipo_Comprob = 0;

    // Agencia and Unidad need both a code and box 3 (the agency name or the vehicle's company);
    // Otros needs neither.
    if ((tipo == 1 || tipo == 2) && (r.Det_Lugar.isEmpty() || r.Dato3.isEmpty())) {
        MsgBox(QStringLiteral("No se ha seteado el lugar del suceso"), Botones::Aceptar, Icono::Informacion,
               QStringLiteral("Error al guardar"));
        return;
    }
    const QDate fecha = FechaDiaPrimero(r.Fecha);
    // A date that FechaDiaPrimero cannot turn into a valid date, or one after today, is refused
    // before anything is stored.
    if (!fecha.isValid() || fecha > Reloj::Ahora().date()) {
        MsgBox(QStringLiteral("Fecha de suceso no valida"), Botones::Aceptar, Icono::Informacion,
               QStringLiteral("Error en fecha"));
        return;
    }
    // Below level 2 only a complaint's first place is stored, also when another workstation stored
    // one after this window was filled.
    const Escritura escrito = GuardarLugar(r, m_nroQuejaLugar, UsuarioActual.Nivel < 2);
    // Complaints are never deleted: one missing now was missing when the save was refused.
    if (escrito == Escritura::Rechazada && !ExisteQueja(m_nroQuejaLugar))
        AvisarQuejaInexistente();
    else if (escrito == Escritura::Rechazada)
        MsgBox(QStringLiteral("Los datos del hecho fueron modificados desde otro equipo. Vuelva a abrirlos para ver "
                              "los guardados."),
               Botones::Aceptar, Icono::Informacion);
    // A failed save must not be reported as stored nor close the window with the texts.
    if (escrito != Escritura::Guardada)
        return;
    MsgBox(QStringLiteral("Datos guardados correctamente"), Botones::Aceptar, Icono::Informacion,
           QStringLiteral("Fecha, hora y datos lugar guardados"));
    // The case window shows the saved place; once the user has closed it there is nothing to refresh.
    if (VisAtte* caso = Formulario<VisAtte>::SiCargado()) {
        // Closing and reloading the case makes the case window read the place just stored;
        // unloading this window comes last.
        caso->Cerrar_Reclamo();
        caso->Cargar_Reclamo(m_nroQuejaLugar);
    }
    Formulario<Lugar>::Descargar();
}
