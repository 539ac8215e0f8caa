/*
 * Finds the part names the workbook layer needs by following relationship parts. The package
 * root's relationships lead to the workbook, and the workbook's relationships lead to styles,
 * shared strings, calculation chain and sheets. ResolverDestino turns each internal target into a
 * package-relative name, and EsTipo matches relationship types by their last segment.
 * LocalizarPartes also reads the workbook's 1904-date and recalculate flags, and throws Fallo when
 * the workbook, its first worksheet or an internal part it names is not in the package.
 */
#include "PartesLibro.h"

#include "ArbolXml.h"
#include "ErrorLibro.h"

#include <QByteArray>
#include <QUrl>
#include <map>

namespace xlsx {

std::string ParteRelaciones(std::string_view parte)
{
    // A relationships part sits in a _rels folder beside its source: "xl/workbook.xml" splits
    // after the slash at index 2. With no slash, as for the package root "", the result is
    // "_rels/.rels".
    const size_t barra = parte.rfind('/');
    if (barra == std::string_view::npos)
        return "_rels/" + std::string(parte) + ".rels";
    return std::string(parte.substr(0, barra + 1)) + "_rels/" + std::string(parte.substr(barra + 1)) + ".rels";
}

std::string ResolverDestino(std::string_view origen, std::string_view destino)
{
    // Targets are URIs, so they are percent-decoded before being compared with entry names. A
    // leading slash makes the target absolute; otherwise it is joined to the source part's
    // directory, which is empty for a root-level source.
    const QByteArray decodificado = QUrl::fromPercentEncoding(QByteArray(destino.data(), int(destino.size()))).toUtf8();
    std::string d(decodificado.constData(), size_t(decodificado.size()));
    std::string base;
    if (!d.empty() && d.front() == '/') {
        d.erase(0, 1);
    } else {
        const size_t barra = origen.rfind('/');
        if (barra != std::string_view::npos)
            base = std::string(origen.substr(0, barra + 1));
    }
    std::vector<std::string> partes;
    const std::string todo = base + d;
    size_t ini = 0;
    // Normalises segment by segment: empty and "." segments drop, and ".." removes the previous
    // segment but never climbs above the root. Source "xl/workbook.xml" with target
    // "../docProps/app.xml" joins to "xl/../docProps/app.xml" and ends as "docProps/app.xml". The
    // <= bound lets the final segment, which has no trailing slash, be processed.
    while (ini <= todo.size()) {
        size_t fin = todo.find('/', ini);
        if (fin == std::string::npos)
            fin = todo.size();
        const std::string seg = todo.substr(ini, fin - ini);
        if (seg == "..") {
            if (!partes.empty())
                partes.pop_back();
        } else if (!seg.empty() && seg != ".") {
            partes.push_back(seg);
        }
        ini = fin + 1;
    }
    std::string r;
    for (const auto& p : partes)
        r += (r.empty() ? "" : "/") + p;
    return r;
}

bool EsTipo(std::string_view tipo, std::string_view ultimo)
{
    // A slash must come right before the suffix, so ".../relationships/styles" matches "styles"
    // but a type ending in "xstyles", or "styles" alone, does not.
    return tipo.size() > ultimo.size() && tipo.substr(tipo.size() - ultimo.size()) == ultimo &&
           tipo[tipo.size() - ultimo.size() - 1] == '/';
}

std::vector<Relacion> LeerRelaciones(const Paquete& paquete, std::string_view parte)
{
    std::vector<Relacion> rels;
    const std::string nombre = ParteRelaciones(parte);
    if (!paquete.Buscar(nombre))
        return rels;
    pugi::xml_document doc;
    CargarXml(doc, paquete.Leer(nombre, kMaximoParteChica), nombre);
    for (pugi::xml_node r = doc.document_element().first_child(); r; r = r.next_sibling()) {
        if (NombreLocal(r) != "Relationship")
            continue;
        Relacion rel;
        rel.id = r.attribute("Id").value();
        rel.tipo = r.attribute("Type").value();
        rel.externa = std::string_view(r.attribute("TargetMode").value()) == "External";
        // External targets are kept as written, since they name no package part.
        rel.destino =
            rel.externa ? r.attribute("Target").value() : ResolverDestino(parte, r.attribute("Target").value());
        rels.push_back(std::move(rel));
    }
    return rels;
}

PartesLibro LocalizarPartes(const Paquete& paquete)
{
    PartesLibro p;
    // The first internal officeDocument relationship wins. If there is none or its target is
    // absent, the conventional name is tried before giving up.
    for (const Relacion& r : LeerRelaciones(paquete, ""))
        if (EsTipo(r.tipo, "officeDocument") && !r.externa) {
            p.libro = r.destino;
            break;
        }
    if (p.libro.empty() || !paquete.Buscar(p.libro))
        p.libro = "xl/workbook.xml";
    const Paquete::Entrada* entrada = paquete.Buscar(p.libro);
    if (!entrada)
        throw Fallo(std::string("no es un libro de Excel (no contiene xl/workbook.xml)"));
    // Adopts the spelling the package entry records, which the relationships name and later
    // lookups then use.
    p.libro = entrada->nombre;
    p.relacionesLibro = ParteRelaciones(p.libro);

    pugi::xml_document libro;
    CargarXml(libro, paquete.Leer(p.libro, kMaximoParteChica), p.libro);
    const pugi::xml_node raiz = libro.document_element();
    const pugi::xml_node propiedades = Hijo(raiz, "workbookPr");
    const std::string_view f1904 = AtributoLocal(propiedades, "date1904").value();
    p.fechas1904 = f1904 == "1" || f1904 == "true";
    const std::string_view recalcular = AtributoLocal(Hijo(raiz, "calcPr"), "fullCalcOnLoad").value();
    p.recalcular = recalcular == "1" || recalcular == "true";

    std::map<std::string, Relacion> porId;
    std::string falta;
    // Only the first missing target is remembered, and its throw waits until after the sheet
    // lookup. The first styles and sharedStrings relationships win, a later calcChain replaces an
    // earlier one, and emplace keeps the first of duplicate ids.
    for (Relacion& r : LeerRelaciones(paquete, p.libro)) {
        // Styles kept outside the package are as good as missing: every date would lose its format.
        if (r.externa && EsTipo(r.tipo, "styles"))
            throw Fallo("el libro está dañado (nombra sus estilos fuera del libro: " + r.destino.substr(0, 100) + ")");
        if (r.externa)
            continue;
        if (const Paquete::Entrada* e = paquete.Buscar(r.destino))
            r.destino = e->nombre;
        else if (falta.empty())
            falta = r.destino;
        if (EsTipo(r.tipo, "styles") && p.estilos.empty())
            p.estilos = r.destino;
        else if (EsTipo(r.tipo, "sharedStrings") && p.textos.empty())
            p.textos = r.destino;
        else if (EsTipo(r.tipo, "calcChain"))
            p.cadenaCalculo = r.destino;
        porId.emplace(r.id, std::move(r));
    }
    // Sheets are tried in workbook order, and the first whose id maps to a worksheet relationship
    // is taken. Chart sheets and unknown ids are passed over.
    for (pugi::xml_node h = Hijo(Hijo(raiz, "sheets"), "sheet"); h; h = h.next_sibling()) {
        if (NombreLocal(h) != "sheet")
            continue;
        const auto it = porId.find(AtributoLocal(h, "id").value());
        if (it != porId.end() && EsTipo(it->second.tipo, "worksheet")) {
            p.hoja = it->second.destino;
            break;
        }
    }
    if (p.hoja.empty())
        throw Fallo(std::string("el libro no tiene ninguna hoja de cálculo"));
    if (!paquete.Buscar(p.hoja))
        throw Fallo("el libro está dañado (falta la hoja " + p.hoja + ")");
    // A part the workbook names and lacks (its styles, say) would be read as absent, dates and all.
    if (!falta.empty())
        throw Fallo("el libro está dañado (nombra la parte " + falta + " y no la contiene)");
    return p;
}

} // namespace xlsx
