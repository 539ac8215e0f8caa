/*
 * Each class here is one spreadsheet import on the Importacion frame. Fila reads a row's columns
 * and queues a record in its Cola, Escribir hands the queue to a batched data-layer writer, and
 * the optional Preparar loads, once per batch, which numbers the database already holds so
 * duplicates are dropped without a query per row. ImportarNovedades runs three stages in a chain:
 * complaints, then places, then resolutions. Each stage is asked for separately and may be
 * declined, while a workbook that cannot be opened ends the chain. The other four imports run
 * alone through correrSolo, and every entry point returns at once while an import is in course.
 */
#include "Importaciones.h"

#include "Catalogos.h"
#include "Comprobantes.h"
#include "Dialogos.h"
#include "Formularios.h"
#include "Importacion.h"
#include "Lugares.h"
#include "PCarga.h"
#include "Principal.h"
#include "Quejas.h"
#include "Resoluciones.h"
#include "Seguimientos.h"
#include "Textos.h"

#include <QHash>
#include <QSet>
#include <optional>

namespace {

// Columns by their letters.
// clang-format off
enum Col : int {
    // A is 1 to match Celda's numbering, so AN is 40; differences such as c - G or col - AC index
    // the small per-row arrays from 0.
    A = 1, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T,
    U, V, W, X, Y, Z, AA, AB, AC, AD, AE, AF, AG, AH, AI, AJ, AK, AL, AM, AN
};
// clang-format on

const QString kSinFecha = QStringLiteral("01/01/1900");

// Only a Yes answer proceeds; any other answer counts as No.
bool Preguntar(const QString& texto, const QString& titulo)
{
    return MsgBox(texto, Botones::SiNo, Icono::Ninguno, titulo) == Respuesta::Si;
}

class Novedades : public Importacion
{
public:
    explicit Novedades(const QString& ruta) : Importacion(ruta, QStringLiteral("ImportarNovedades")) {}

protected:
    // Replaced, not merged, each batch: an A that is empty or not a number is absent from the list
    // and fails on its own in Fila.
    void Preparar(int desde, int hasta) override { m_existentes = QuejasExistentes(Numeros(A, desde, hasta)); }

    void AlProgreso(int) override { VentanaPrincipal::TiempoACero(); }

    void Fila(int f) override
    {
        // An empty or non-numeric A throws here, so the row is logged and nothing else of it is
        // read.
        const qint32 pid = EnteroAbajo(f, A);
        // A number present, or queued by an earlier row of this batch, is skipped at once.
        if (m_existentes.contains(pid) || m_enCola.contains(pid))
            return;
        RegQueja q = QuejaVacia();
        q.pid = pid;
        SepararApellidoNombres(Celda(f, B), q.Apellido, q.Nombres);
        q.DNI = Celda(f, C);
        q.Telefono = Celda(f, D);
        q.Domicilio = Celda(f, E);
        q.Localidad = Celda(f, F);
        // G to K are five columns, giving indices 0 to 4 for the five flags.
        qint16 marcas[5];
        for (int c = G; c <= K; ++c)
            marcas[c - G] = marca(Celda(f, c));
        const QString fecha = Celdas::Fecha(Celda(f, O));
        // Celdas::Fecha gives an empty text for a cell it cannot read as a date, and such a row
        // gets the fixed default date.
        q.fecha_queja = fecha.isEmpty() ? QStringLiteral("01/01/2012") : fecha;
        q.detalle = Celda(f, Z);
        const QString causa = Celda(f, AA);
        const QString operador = Celda(f, AB);
        // Every cell is read before anything is looked up or created for the row.
        if (!operador.isEmpty())
            m_operador = Celdas::PalabraDeOperador(operador, QStringLiteral(","));
        // idCausa may add a cause to the database, so it runs only after every Celda call that
        // could still throw for this row.
        q.causa = idCausa(causa);
        q.usuario = Operador(m_operador);
        q.Pais = QStringLiteral("Argentina");
        // The flags go in column order, G to K.
        q.tipo_queja = TipoQuejaDesdeMarcas(marcas[0], marcas[1], marcas[2], marcas[3], marcas[4]);
        m_cola.Agregar(f, q);
        // m_enCola holds the numbers queued in this batch, so that a second row with the same
        // number is skipped; Escribir empties it, and Preparar loads the next batch's numbers.
        m_enCola.insert(pid);
    }

    void Escribir() override
    {
        EscribirCola(m_cola, InsertarQuejas);
        m_enCola.clear();
    }

private:
    // A flag counts only when it rounds to 1: "1.2" gives 1, while "2", an empty cell or text
    // gives 0.
    static qint16 marca(const QString& texto)
    {
        const auto n = Celdas::Numero(texto);
        const auto e = n ? Celdas::EnteroRedondeado(*n) : std::nullopt;
        return e && *e == 1 ? 1 : 0;
    }

    // Cached per run by the cause text, the empty text included, so GetOAgregarCausa runs once for
    // each distinct text.
    qint16 idCausa(const QString& detalle)
    {
        const auto it = m_causas.constFind(detalle);
        if (it != m_causas.constEnd())
            return *it;
        return m_causas[detalle] = GetOAgregarCausa(detalle);
    }

    Cola<RegQueja> m_cola;
    QSet<qint32> m_existentes;
    QSet<qint32> m_enCola;
    QHash<QString, qint16> m_causas;
    // The operator of the last row that named one: an empty AB repeats it.
    QString m_operador;
};

class Lugares : public Importacion
{
public:
    explicit Lugares(const QString& ruta) : Importacion(ruta, QStringLiteral("ImportarLugares")) {}

protected:
    void Preparar(int desde, int hasta) override { m_existentes = LugaresExistentes(Numeros(A, desde, hasta)); }

    void AlProgreso(int) override { CargaImportacion()->descripcionb(QStringLiteral("Fecha de suceso: ") + m_fecha); }

    void Fila(int f) override
    {
        RegLugar l = LugarVacio();
        // An empty A still places the row's data, under complaint number 0, looked up nowhere.
        const bool conNumero = !Celda(f, A).isEmpty();
        if (conNumero) {
            l.NroQueja = EnteroAbajo(f, A);
            if (m_existentes.contains(l.NroQueja) || m_enCola.contains(l.NroQueja))
                return;
        }
        // N is read only as FechaValida's second argument when P holds a date; it does not count
        // as data of its own.
        const QString p = Celda(f, P), n = Celda(f, N), q = Celda(f, Q), r = Celda(f, R), s = Celda(f, S),
                      t = Celda(f, T), u = Celda(f, U), v = Celda(f, V), x = Celda(f, X), y = Celda(f, Y);
        bool datos = false;
        // If P, Q, R, S, T, U, V, X and Y are all empty, the row is dropped at the end, after its
        // coach lookup.
        for (const QString* c : {&p, &q, &r, &s, &t, &u, &v, &x, &y})
            datos = datos || !c->isEmpty();
        if (!p.isEmpty()) {
            l.Fecha = FechaValida(p, n);
            // The last date read feeds the progress label.
            m_fecha = l.Fecha;
        }
        if (!q.isEmpty())
            l.Hora_Serv = Celdas::ComoHora(q);
        l.Desde = r;
        l.Hasta = s;
        // Stays 0 unless T names a coach whose company has a PID above 0.
        qint16 empresa = 0;
        if (!t.isEmpty()) {
            l.Det_Lugar = t;
            l.Unidad = t;
            coche(t, l, empresa);
        }
        l.Sector = u;
        l.Det_legajos = x;
        l.Legajos = y;
        if (!datos)
            return;
        // Rows without a number can be queued many times under 0; only numbered rows are checked
        // for duplicates.
        m_cola.Agregar(f, {l, empresa});
        if (conNumero)
            m_enCola.insert(l.NroQueja);
    }

    void Escribir() override
    {
        // The pairs are split into two parallel vectors in queue order, so result i still belongs
        // to row i of the Cola.
        EscribirCola(m_cola, [](const QVector<LugarConEmpresa>& filas) {
            QVector<RegLugar> lugares;
            QVector<qint16> empresas;
            for (const LugarConEmpresa& f : filas) {
                lugares.append(f.lugar);
                empresas.append(f.empresa);
            }
            return InsertarLugares(lugares, empresas);
        });
        m_enCola.clear();
    }

private:
    struct LugarConEmpresa
    {
        RegLugar lugar;
        qint16 empresa = 0;
    };
    // One cache entry: the coach and the company found for it.
    struct Coche
    {
        RegCoche coche;
        RegEmpresa empresa;
    };

    // A numeric T names a coach: the place is that coach and the complaint takes its company.
    void coche(const QString& t, RegLugar& l, qint16& empresa)
    {
        // T is rounded, so "12.6" names coach 13; a T that is not a number keeps only the text set
        // above.
        const auto numero = Celdas::Numero(t);
        const auto interno = numero ? Celdas::EnteroRedondeado(*numero) : std::nullopt;
        if (!interno)
            return;
        // A lookup is cached even when it finds no coach (Interno 0), so each coach number is
        // asked for once per run.
        auto it = m_coches.find(*interno);
        if (it == m_coches.end()) {
            Coche c;
            c.coche = GetCocheBasico(*interno);
            c.empresa = GetEmpresa(c.coche.Empresa.PID);
            it = m_coches.insert(*interno, c);
        }
        // The company is taken even when the coach itself was not found.
        if (it->empresa.PID > 0)
            empresa = it->empresa.PID;
        // Only a coach that was found turns the place into that coach (Lugar 2), with Det_Lugar
        // rewritten from the stored number, so "12.0" becomes "12".
        if (it->coche.Interno > 0) {
            l.Dato3 = it->empresa.Detalle;
            l.Dato4 = it->coche.Dominio;
            l.Dato5 = QString::number(it->coche.Asientos);
            l.Det_Lugar = QString::number(it->coche.Interno);
            l.Lugar = 2;
        }
    }

    Cola<LugarConEmpresa> m_cola;
    QSet<qint32> m_existentes;
    QSet<qint32> m_enCola;
    QHash<qint32, Coche> m_coches;
    // The event date of the last row that had one.
    QString m_fecha;
};

class Resoluciones : public Importacion
{
public:
    explicit Resoluciones(const QString& ruta) : Importacion(ruta, QStringLiteral("ImportarResoluciones")) {}

protected:
    void Preparar(int desde, int hasta) override
    {
        QVector<qint32> numeros = Numeros(A, desde, hasta);
        m_existentes = QuejasExistentes(numeros);
        // m_existentes lists complaints that are stored, and m_resueltas lists those that already
        // have a resolution.
        numeros.append(0); // the rows without a number
        m_resueltas = ResolucionesExistentes(numeros);
    }

    void AlProgreso(int) override { CargaImportacion()->descripcionb(QStringLiteral("Fecha Res: ") + m_fecha); }

    void Fila(int f) override
    {
        RegResolucion r = ResolucionVacia();
        if (!Celda(f, A).isEmpty()) {
            r.IDQueja = EnteroAbajo(f, A);
            // Unlike the other imports, a number that is not stored is logged with error 0 and
            // skipped, not created.
            if (!m_existentes.contains(r.IDQueja)) {
                Registrar(f, ErrorEjecucion{0, QStringLiteral("el reclamo %1 no existe").arg(r.IDQueja)});
                return;
            }
        }
        // Eight cells, AC to AJ, are held so that each is read once.
        QString c[AJ - AC + 1];
        bool datos = false;
        for (int col = AC; col <= AJ; ++col) {
            c[col - AC] = Celda(f, col);
            // A closed flag alone, or a "0", is no resolution.
            if (col != AH && !c[col - AC].isEmpty() && c[col - AC] != QLatin1String("0"))
                datos = true;
        }
        const auto celda = [&](int col) -> const QString& { return c[col - AC]; };
        r.Supervisor = celda(AC);
        r.Detalle = celda(AD);
        if (!celda(AE).isEmpty())
            r.Fecha = FechaValida(celda(AE), kSinFecha);
        r.Monto = celda(AF);
        // With a valid AG, for example "15/03/2020", FechaFin keeps it, the label shows it and an
        // empty or invalid AE takes it. An invalid AG clears FechaFin, and either way a Fecha
        // still at the placeholder is cleared.
        if (!celda(AG).isEmpty()) {
            r.FechaFin = FechaValida(celda(AG), kSinFecha);
            if (r.FechaFin != kSinFecha) {
                m_fecha = r.FechaFin;
                if (r.Fecha == kSinFecha)
                    r.Fecha = r.FechaFin;
            } else {
                r.FechaFin.clear();
            }
            if (r.Fecha == kSinFecha)
                r.Fecha.clear();
        }
        // A non-numeric AH is ignored. A numeric AH is truncated ("1.9" gives 1) and must fit a
        // qint16: 40000 makes the whole row invalid.
        if (const auto n = Celdas::Numero(celda(AH))) {
            const auto cerrada = Celdas::EnteroAbajo(*n);
            if (!cerrada || *cerrada < -32768 || *cerrada > 32767)
                throw FilaInvalida{
                    QStringLiteral("la columna AH es un número demasiado grande: %1").arg(CitaDeCelda(celda(AH)))};
            r.Cerrada = qint16(*cerrada);
        }
        r.Sancion = celda(AI);
        if (!celda(AJ).isEmpty())
            r.Usuario = Operador(Celdas::PalabraDeOperador(celda(AJ), QStringLiteral(", ")));
        if (!datos)
            return;
        // A complaint keeps one resolution: a second one is refused without asking the database.
        if (m_resueltas.contains(r.IDQueja)) {
            Registrar(
                f, ErrorEjecucion{-2147217873, QStringLiteral("el reclamo %1 ya tiene una resolución").arg(r.IDQueja)});
            return;
        }
        m_cola.Agregar(f, r);
        // Added at once, so a second row for the same complaint in this batch is refused as well.
        m_resueltas.insert(r.IDQueja);
    }

    void Escribir() override { EscribirCola(m_cola, InsertarResoluciones); }

private:
    Cola<RegResolucion> m_cola;
    QSet<qint32> m_existentes;
    // Complaints with a resolution, stored or queued.
    QSet<qint32> m_resueltas;
    // The last end date read.
    QString m_fecha;
};

// The imports of one column per row that show the previous row's complaint number.
class PorNumero : public Importacion
{
public:
    using Importacion::Importacion;

protected:
    // AlProgreso runs before Fila, so the label shows the number of the row read last; at row 2
    // nothing has been read yet.
    void AlProgreso(int fila) override
    {
        if (fila > 2)
            CargaImportacion()->descripcionb(QStringLiteral("Nro Reclamo: ") + QString::number(m_numero));
    }

    qint32 m_numero = 0;
};

class TiposQueja : public PorNumero
{
public:
    explicit TiposQueja(const QString& ruta) : PorNumero(ruta, QStringLiteral("ActualizarTiposQueja")) {}

protected:
    void Fila(int f) override
    {
        RegQueja q = QuejaVacia();
        // An empty A throws here, whereas Comprobantes and Expedientes take it as 0.
        q.pid = m_numero = EnteroRedondeado(f, A);
        // The first flag holding exactly "1", in column order.
        static const std::pair<int, qint16> kMarcas[] = {{G, 3}, {H, 4}, {I, 5}, {J, 2}, {K, 1}};
        // This needs the exact text "1", so "1.0" sets nothing; with no flag, tipo_queja keeps
        // QuejaVacia's value.
        for (const auto& [col, tipo] : kMarcas)
            if (Celda(f, col) == QLatin1String("1")) {
                q.tipo_queja = tipo;
                break;
            }
        // There is no existence check, so every readable row is queued, repeated numbers included.
        m_cola.Agregar(f, q);
    }

    void Escribir() override { EscribirCola(m_cola, SetTiposQueja); }

private:
    Cola<RegQueja> m_cola;
};

class Comprobantes : public PorNumero
{
public:
    explicit Comprobantes(const QString& ruta) : PorNumero(ruta, QStringLiteral("ImportarComprobantes")) {}

protected:
    void Fila(int f) override
    {
        FilaComprobantes c;
        // An empty A means complaint 0, but a cell holding only spaces throws as empty.
        c.NrQueja = m_numero = EnteroRedondeado(f, A, true);
        const QString v = Celda(f, V), w = Celda(f, W);
        // W alone gives {1, W}, V alone gives {3, V}, and both give {1, W} then {2, V}; a row with
        // neither queues nothing.
        if (!w.isEmpty())
            c.Items.append({1, w});
        if (!v.isEmpty())
            c.Items.append({qint16(w.isEmpty() ? 3 : 2), v});
        if (!c.Items.isEmpty())
            m_cola.Agregar(f, c);
    }

    void Escribir() override { EscribirCola(m_cola, AgregarComprobantes); }

private:
    Cola<FilaComprobantes> m_cola;
};

class Expedientes : public PorNumero
{
public:
    explicit Expedientes(const QString& ruta) : PorNumero(ruta, QStringLiteral("ImportarExpedientes")) {}

protected:
    void Fila(int f) override
    {
        RegQueja q = QuejaVacia();
        q.pid = m_numero = EnteroRedondeado(f, A, true);
        // AN is column 40; only rows that hold a value there are queued.
        q.NrLib = Celda(f, AN);
        if (!q.NrLib.isEmpty())
            m_cola.Agregar(f, q);
    }

    void Escribir() override { EscribirCola(m_cola, SetNrLibs); }

private:
    Cola<RegQueja> m_cola;
};

class Seguimientos : public Importacion
{
public:
    explicit Seguimientos(const QString& ruta) : Importacion(ruta, QStringLiteral("ImportarSeguimientos")) {}

protected:
    void AlProgreso(int fila) override
    {
        // The first progress call, at row 2, leaves the window's text alone; later ones rewrite
        // both labels, for example "Registro: 42 de 500".
        if (fila == 2)
            return;
        PCarga* carga = CargaImportacion();
        carga->descripcion(QStringLiteral("Cargando seguimientos"));
        carga->descripcionb(QStringLiteral("Registro: %1 de %2").arg(fila).arg(UltimaFila()));
    }

    void Fila(int f) override
    {
        const QString b = Celda(f, B), c = Celda(f, C), d = Celda(f, D), op = Celda(f, F);
        // A row with nothing to say would be a follow-up of no complaint with no text.
        if (b.isEmpty() && c.isEmpty() && d.isEmpty() && op.isEmpty())
            return;
        RegSeguimiento s = SeguimientoVacio();
        // An exactly empty B means complaint 0, but a B holding only spaces throws and loses the
        // row.
        s.Queja = EnteroRedondeado(f, B, true);
        s.Detalle = c;
        if (!d.isEmpty()) {
            s.Fecha = Celdas::ComoFecha(d);
            // Stored without a date, as ever, but not without a word.
            if (!EsFechaValida(s.Fecha))
                Registrar(
                    f, ErrorEjecucion{kErrorTipos, QStringLiteral("la columna D no es una fecha: %1; el seguimiento se "
                                                                  "guarda sin fecha")
                                                       .arg(CitaDeCelda(d))});
        }
        if (!op.isEmpty())
            s.Usuario = Operador(Celdas::PalabraDeOperador(op, QStringLiteral(", ")));
        m_cola.Agregar(f, s);
    }

    void Escribir() override { EscribirCola(m_cola, InsertarSeguimientos); }

private:
    Cola<RegSeguimiento> m_cola;
};

// The imports that stand alone: the progress window goes at the end.
template <typename T> void correrSolo(const QString& ruta, const QString& textoTrabajando)
{
    // Correr marks the import as running, so a second one started while it runs does nothing.
    if (Importacion::EnCurso())
        return;
    RetencionDeCarga retencion;
    T importacion(ruta);
    // With no working text, no opening text is shown either. On failure Correr has already
    // unloaded the window and told the user.
    if (importacion.Correr(textoTrabajando.isEmpty() ? QString() : QStringLiteral("Abriendo excel"), textoTrabajando))
        Formulario<PCarga>::Descargar();
}

} // namespace

void ImportarNovedades(const QString& ruta)
{
    if (Importacion::EnCurso())
        return;
    // Taken by the first stage that runs and kept to the chain's end, the later stages' questions
    // included.
    std::optional<RetencionDeCarga> retencion;
    if (Preguntar(QStringLiteral("Proceder con la importación de novedades?"), QStringLiteral("Importar Novedades"))) {
        // n goes out of scope before ImportarLugares runs, so EnCurso is false again there, while
        // retencion stays held.
        retencion.emplace();
        Novedades n(ruta);
        if (!n.Correr(QStringLiteral("Abriendo excel - Etapa 1/3"), QStringLiteral("Importando Novedades - Etapa 1/3")))
            return;
    }
    // Stage 2 is still offered when stage 1 was declined.
    ImportarLugares(ruta);
}

void ImportarLugares(const QString& ruta)
{
    if (Importacion::EnCurso())
        return;
    std::optional<RetencionDeCarga> retencion;
    if (Preguntar(QStringLiteral("Proceder con la importación de Lugares?"),
                  QStringLiteral("Importar Lugares y fechas"))) {
        retencion.emplace();
        Lugares l(ruta);
        if (!l.Correr(QStringLiteral("Abriendo excel - Etapa 2/3"), QStringLiteral("Importando Lugares - Etapa 2/3")))
            return;
    }
    ImportarResoluciones(ruta);
}

void ImportarResoluciones(const QString& ruta)
{
    if (Importacion::EnCurso())
        return;
    std::optional<RetencionDeCarga> retencion;
    if (Preguntar(QStringLiteral("Proceder con la importación de resoluciones?"),
                  QStringLiteral("Importar Resoluciones"))) {
        retencion.emplace();
        Resoluciones r(ruta);
        if (!r.Correr(QStringLiteral("Abriendo excel - Etapa 3/3"),
                      QStringLiteral("Importando Resoluciones - Etapa 3/3")))
            return;
    }
    // Reached when stage 3 ran or was declined, so the window closes at the chain's end.
    Formulario<PCarga>::Descargar();
}

void ActualizarTiposQueja(const QString& ruta)
{
    correrSolo<TiposQueja>(ruta, QStringLiteral("Actualizando registros"));
}

void ImportarComprobantes(const QString& ruta)
{
    correrSolo<Comprobantes>(ruta, QStringLiteral("Importando comprobantes"));
}

void ImportarExpedientes(const QString& ruta)
{
    correrSolo<Expedientes>(ruta, QStringLiteral("Importando Expedientes"));
}

void ImportarSeguimientos(const QString& ruta)
{
    // This import names no step while it opens the workbook.
    correrSolo<Seguimientos>(ruta, QString());
}
