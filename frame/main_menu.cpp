/*
 * Declares the main menu as one constant table and derives the rest from it. MainMenu wraps the
 * entries in a ui::MenuTable together with the function that turns a procedure name into a
 * procedure, and the lookups, the check and the start of an item all go through that one object.
 * BuildMainMenu makes the controls for a given layout, hiding entries and numbering the module
 * menus anew. RewriteNounCaptions then works on a window that carries the menu and puts the
 * configured nouns into some of its texts. The entry number ties these steps together, since it
 * names the entry in the table and the control in the window.
 */
#include "frame/main_menu.h"

#include <array>
#include <cctype>
#include <cstring>
#include <utility>

#include "data/frame/globals.h"
#include "frame/dispatch.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/thread.h"

namespace kvl {

namespace {

// Separators without a number take ids from 301 on, after the last item.
constexpr MenuEntry kEntries[] = {
    {MenuKind::Menu, 2, "&1. Archivo", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 3, "Parámetros del Sistema", "Parámetros del Sistema", "UpdateKVL02000", "KvlVen", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 301, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 4, "&Configura Impresora ...", "Configura Impresora", "", "", 0, Shown::Always, false, false, StdItem::PrintSetup},
    {MenuKind::Separator, 302, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 5, "&Salir", "Salir de la aplicación", "", "", 0, Shown::Always, false, false, StdItem::Close},
    {MenuKind::Menu, 6, "&2. Editar", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 7, "Cor&tar", "Cortar", "", "", 0, Shown::Always, false, false, StdItem::Cut},
    {MenuKind::Item, 8, "&Copiar", "Copiar", "", "", 0, Shown::Always, false, false, StdItem::Copy},
    {MenuKind::Separator, 303, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 9, "&Pegar", "Pegar", "", "", 0, Shown::Always, false, false, StdItem::Paste},
    {MenuKind::Menu, 10, "&3. Catálogos", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 11, "Operadores", "Operadores", "BrowseKVL03600", "KvlCom", 25000, Shown::Always, true, false, StdItem::None},
    {MenuKind::Item, 12, "Tipos de Operadores", "Tipos de Operadores", "BrowseKVL03620", "KvlCom", 25000, Shown::Waybill, true, false, StdItem::None},
    {MenuKind::Item, 13, "Areas Geográficas", "Areas Geográficas", "BrowseKVL07420", "KvlCom", 25000, Shown::Waybill, false, false, StdItem::None},
    {MenuKind::Item, 14, "Tipos de Unidades", "Tipos de Unidades", "BrowseKVL03200", "KvlCom", 25000, Shown::Always, true, false, StdItem::None},
    {MenuKind::Item, 15, "Unidades", "Catálogo de Unidades", "BrowseKVL03210", "KvlCom", 25000, Shown::Always, true, false, StdItem::None},
    {MenuKind::Item, 16, "Tipos de Remolques", "Tipos de Remolques", "BrowseKVL03300", "KvlCom", 25000, Shown::Always, true, false, StdItem::None},
    {MenuKind::Item, 17, "Remolques", "Catálogo de Remolques", "BrowseKVL03310", "KvlCom", 25000, Shown::Always, true, false, StdItem::None},
    {MenuKind::Item, 18, "Tipos de Trámites", "Tipos de Trámites", "BrowseKVL03120", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 19, "Tipos de Combustible", "Tipos de Combustible", "BrowseKVL03820", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 20, "Productos", "Catálogo de Productos", "BrowseKVL03110", "KvlLiq", 25000, Shown::Waybill, false, false, StdItem::None},
    {MenuKind::Item, 21, "Socios", "Socios", "BrowseKVL03100", "KvlCom", 25000, Shown::Always, true, false, StdItem::None},
    {MenuKind::Item, 22, "Aseguradoras", "Aseguradoras", "BrowseKVL03500", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 23, "Bancos de Depósito", "Bancos de Depósito", "BrowseKVL03700", "KvlCom", 25000, Shown::Waybill, false, false, StdItem::None},
    {MenuKind::Separator, 24, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 25, "Clientes", "Catálogo de Clientes", "BrowseKVL00100", "KvlCom", 50000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 26, "Colaboradores", "Catálogo de Colaboradores", "BrowseKVL01500", "KvlCom", 50000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 27, "Ciudades", "Catálogo de Ciudades", "BrowseKVL01200", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 28, "Estados", "Catálogo de Estados", "BrowseKVL01300", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 29, "Países", "Catálogo de Países", "BrowseKVL01400", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 30, "Tipos de Descuentos", "Catálogo de Tipos de Descuentos", "BrowseKVL00300", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 31, "Clasificadores", "Clasificadores", "BrowseKVL01100", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 32, "Tipos de Enlace", "Tipos de Enlace", "BrowseKVL00200", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 33, "Tipos de IVA", "Tipos de IVA", "BrowseKVL00600", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 34, "Motivos de Baja", "Motivos de Baja", "BrowseKVL00500", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 35, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 36, "Tipos de Documentos", "Catálogo de Tipos de Documentos", "BrowseKVL02100", "KvlDoc", 50000, Shown::Always, true, false, StdItem::None},
    {MenuKind::Item, 37, "Conceptos de Venta", "", "BrowseKVL02200", "KvlDoc", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 38, "Tipos de Embalaje", "Tipos de Embalaje", "BrowseKVL02400", "KvlCom", 25000, Shown::Waybill, false, false, StdItem::None},
    {MenuKind::Item, 39, "Oficinas", "Oficinas", "BrowseKVL03810", "KvlLiq", 25000, Shown::Waybill, false, false, StdItem::None},
    {MenuKind::Item, 40, "Rutas", "Catálogo de Rutas", "BrowseKVL03400", "KvlCom", 25000, Shown::Waybill, true, false, StdItem::None},
    {MenuKind::Item, 41, "Casetas de Cobro", "Casetas de Cobro", "BrowseKVL43400", "KvlCom", 25000, Shown::Waybill, true, false, StdItem::None},
    {MenuKind::Item, 42, "Conceptos de Liquidación", "Conceptos de Liquidación", "BrowseKVL03800", "KvlLiq", 25000, Shown::Waybill, false, false, StdItem::None},
    {MenuKind::Separator, 43, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 44, "Proveedores", "Proveedores", "BrowseKVL00400", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Menu, 45, "&4. Cuentas por cobrar", "", "", "", 0, Shown::OwnReceivables, false, false, StdItem::None},
    {MenuKind::Item, 46, "Tipos de Movimientos", "Tipos de Movimientos", "BrowseKVL01700", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 304, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 47, "Captura Movimientos", "Captura Movimientos", "UpdateKVL01800", "KvlCar", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 48, "Captura Movimientos Hijos", "Captura Movimientos Hijos", "UpdateKVL01820", "KvlCar", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 49, "Captura Ingresos", "Captura Ingresos", "BrowseKVL01900", "KvlCar", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 50, "Aplicación de Movimientos", "Aplicación de Movimientos", "AplCuenta", "KvlCar", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 51, "Cambios y Bajas a Movimientos", "Cambios y Bajas a Movimientos", "CambiosyBajas", "KvlCar", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 305, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 52, "Genera Pólizas de Movimientos", "Genera Pólizas de Movimientos", "GeneraPolizas", "KvlCar", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 306, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 53, "Reporte de Saldos", "Reporte de Saldos", "Saldos", "KvlCar", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 54, "Antigüedad de Saldos", "Reporte de Antigüedad de Saldos", "AntiguedadSaldos", "KvlCar", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 55, "Recuperación de Cartera", "Recuperación de Cartera", "RecuperaCartera", "KvlCar", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 56, "Diario de Movimientos", "Diario de Movimientos", "DiarioMovimientos", "KvlCar", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 57, "Auxiliar de Clientes", "Auxiliar de Clientes", "AuxiliarClientes", "KvlCar", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 307, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 58, "Catálogo de Clientes", "Catálogo de Clientes", "CatalogoClientes", "KvlCar", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Menu, 59, "&5. CRM", "", "", "", 0, Shown::Never, false, false, StdItem::None},
    {MenuKind::Item, 60, "Contactos", "Catalogo de Contactos", "BrowseKVL30100", "KvlVen", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Menu, 61, "&5. Ventas", "", "", "", 0, Shown::Always, false, true, StdItem::None},
    {MenuKind::Item, 62, "Diseño de Comprobante Fiscal", "Diseño de Comprobante Fiscal", "BrowseKVL02500", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 63, "Tipos de Addendas", "Tipos de Addendas", "BrowseKVL02510", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 308, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 64, "Convenios", "Captura Convenios", "BrowseKVL02700", "KvlDoc", 25000, Shown::Waybill, false, false, StdItem::None},
    {MenuKind::Item, 65, "Captura Documentos", "Captura Documentos", "EjecutaCapturaDoctos", "KvlVen", 50000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 66, "Movimientos Locales", "Movimientos Locales", "BrowseKVL43920", "KvlDoc", 25000, Shown::Waybill, false, false, StdItem::None},
    {MenuKind::Separator, 309, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 67, "Consolidación de Documentos", "Consolidación de Documentos", "ConsolidaDoctos", "KvlDoc", 25000, Shown::Consolidation, false, false, StdItem::None},
    {MenuKind::Item, 68, "Genera Documentos", "Genera Documentos Mtto", "ConsolidaMtto", "KvlDoc", 25000, Shown::Workshop, false, false, StdItem::None},
    {MenuKind::Item, 69, "Genera Documentos", "Genera Documentos Embarques", "GeneraDocumentos", "KvlDoc", 25000, Shown::Waybill, false, false, StdItem::None},
    {MenuKind::Item, 70, "Documentos a Revisión", "Documentos a Revisión", "BrowseKVL02870", "KvlDoc", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 71, "Afectación de Documentos", "Afectación de Documentos", "ParametrosAfectacion", "KvlDoc", 25000, Shown::SiblingFiles, false, false, StdItem::None},
    {MenuKind::Item, 72, "Genera Pólizas de Documentos", "Genera Pólizas de Documentos", "GeneraPolizasDoctos", "KvlVen", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 310, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 73, "Impresión de Documentos", "Impresión de Documentos", "ParametrosCartasPorte", "KvlFor", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 74, "Consulta Documentos", "Consulta Documentos", "EjecutaConsultaDoctos", "KvlVen", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 75, "Relación de Ventas", "Relación de Ventas", "ParametrosRelacion", "KvlDoc", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 76, "Comprobantes Fiscales Digitales", "Relación de Comprobantes Fiscales Digitales", "RelacionCFD", "KvlDoc", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 77, "Concentrado de Documentos", "Concentrado de Documentos", "ParametrosConcentrado", "KvlDoc", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 78, "Estadístico de Ventas", "Estadístico de Ventas", "ParametrosEstaVentas", "KvlDoc", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 79, "", "", "", "", 0, Shown::Waybill, false, false, StdItem::None},
    {MenuKind::Item, 80, "Relación de Tarifas", "Relación de Tarifas", "ParametrosTarifas", "KvlDoc", 25000, Shown::Waybill, false, false, StdItem::None},
    {MenuKind::Menu, 81, "&6. Tráfico", "", "", "", 0, Shown::Waybill, false, true, StdItem::None},
    {MenuKind::Item, 82, "Generación de Liquidaciones", "Generación de Liquidaciones", "GeneraLiquidaciones", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 83, "Captura Liquidaciones", "Captura Liquidaciones", "BrowseKVL03900", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 311, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 84, "Informes Previos", "Informes Previos", "BrowseKVL03910Previo", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 85, "Informes de Viajes", "Informes de Viajes", "BrowseKVL03910", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 86, "Anticipos", "Anticipos", "BrowseKVL03950", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 87, "Préstamos", "Captura Préstamos", "BrowseKVL03610", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 88, "Vales de Combustible", "Vales de Combustible", "BrowseKVL43940", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 89, "Notas de Combustible", "Notas de Combustible", "BrowseKVL03940", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 90, "Movimientos de Viajes", "Movimientos de Viajes", "BrowseKVL03930", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 312, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 91, "Conocimientos de Embarque", "Captura Conocimientos de Embarque", "BrowseKVL03960", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 92, "Estadístico de Embarques", "Estadístico de Embarques", "ParametrosEstadistico", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 93, "Relación de Embarques", "Relación de Embarques", "ParametrosREmbarques", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 313, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 94, "Impresión de Liquidaciones", "Impresión de Liquidaciones", "ParametrosLiquidaciones", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 95, "Estadístico de Informes Previos", "Estadístico de Informes Previos", "ParametrosEstadisticoInformes", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 96, "Documentos sin Informe", "Documentos sin Informe", "ParametrosCPSinSalida", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 97, "Informes pendientes de liquidar", "Informes pendientes de liquidar", "ParametrosViajesSinLiquidar", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 98, "Listado de Informes", "Listado de Informes", "ParametrosInformes", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 99, "Estado de los Informes", "Estado de los Informes", "ParametrosEstado", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 100, "Relación de Movimientos", "Relación de Movimientos", "ParametrosDiarioMovimientos", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 101, "Estadístico de Tiempos", "Estadístico de Tiempos", "ParametrosTiempos", "KvlDoc", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 102, "Inventario de Equipo", "Inventario de Equipo", "ParametrosInvEquipo", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 103, "Comparativo de ingresos vs. egresos", "Comparativo de ingresos vs. egresos", "ParametrosRelacionIngresos", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 104, "Análisis de Liquidaciones", "Análisis de Liquidaciones", "ParametrosAnalisisLiquidacion", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 105, "Estadístico de Combustible", "Estadístico de Combustible", "ParametrosEstaCombustible", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 106, "Relación de Impuestos", "Relación de Impuestos", "ParametrosImpuestos", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Menu, 107, "&7. Combustible", "", "", "", 0, Shown::Never, false, false, StdItem::None},
    {MenuKind::Item, 108, "Notas de Combustible", "Captura Notas de Combustible", "BrowseKVL03940", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 109, "Captura Kilometrajes", "Captura Kilometrajes", "BrowseKVL09700", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 314, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 110, "Consumos de Combustible", "Consumos de Combustible", "ParametrosConsumos", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 111, "Estadístico de Combustible", "Estadístico de Consumos de Combustible", "ParametrosEstaCombustible", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Menu, 112, "&8. Taxis", "", "", "", 0, Shown::Always, false, true, StdItem::None},
    {MenuKind::Item, 113, "Taximetros", "", "BrowseKVL20200", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 114, "Frecuencias", "Catálogo de Frecuencias", "BrowseKVL20300", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 115, "Tipos de Movimientos", "Tipos de Movimientos", "BrowseKVL20700", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 116, "Conceptos de Gastos", "Conceptos de Gastos", "BrowseKVL20720", "KvlTax", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 315, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 117, "Remisiones", "Captura Remisiones", "BrowseKVL20800", "KvlTax", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 118, "Tickets Provisionales", "Captura Tickets Provisionales", "BrowseKVL20850", "KvlTax", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 119, "Asignación de Unidades", "Asignación de Unidades", "BrowseKVL20500", "KvlTax", 25000, Shown::Always, true, false, StdItem::None},
    {MenuKind::Item, 120, "Movimientos de Operadores", "Movimientos  de Operadores", "BrowseKVL20600", "KvlTax", 25000, Shown::Always, true, false, StdItem::None},
    {MenuKind::Item, 121, "Gastos de Oficina", "Gastos de Oficina", "BrowseKVL20830", "KvlTax", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 316, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 122, "Corte de Caja", "Corte de Caja", "BrowseKVL20900", "KvlTax", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 317, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 123, "Historial de Operadores", "Historial de Operadores", "HistorialOperadores", "KvlTax", 25000, Shown::Always, true, false, StdItem::None},
    {MenuKind::Item, 124, "Inventario de Unidades", "Inventario de Unidades", "ParametrosInvTaxis", "KvlTax", 25000, Shown::Always, true, false, StdItem::None},
    {MenuKind::Menu, 125, "&9. Llantas", "", "", "", 0, Shown::Always, false, true, StdItem::None},
    {MenuKind::Item, 126, "Registro de Llantas", "Llantas", "BrowseKVL04100", "KvlLan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 318, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 127, "Marcas", "Marcas", "BrowseKVL04200", "KvlLan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 128, "Medidas", "Medidas", "BrowseKVL04400", "KvlLan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 129, "Modelos", "Modelos", "BrowseKVL04300", "KvlLan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 130, "Tipos de Piso", "Tipos de Piso", "BrowseKVL04500", "KvlLan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 131, "Tipos de Servicio", "Tipos de Servicio", "BrowseKVL04700", "KvlLan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 319, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 132, "Mediciones", "Mediciones", "BrowseKVL04600", "KvlLan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 133, "Ordenes de Servicio", "Ordenes de Servicio", "BrowseKVL04800", "KvlLan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 134, "Recibo de Ordenes de Servicio", "Recibo de Ordenes de Servicio", "ReciboOrdenes", "KvlLan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 135, "Montajes", "Montajes", "BrowseKVL04900", "KvlLan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 136, "Cambios de Llantas", "Cambios de Llantas", "Desmontajes", "KvlLan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 320, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 137, "Inventario de Llantas", "Inventario de Llantas", "InventarioLlantas", "KvlLan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 138, "Formato de Mediciones", "Formato de Mediciones", "FormatoMediciones", "KvlLan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 139, "Histórico de Movimientos", "Histórico de Movimientos", "ParametrosHistorico", "KvlLan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 140, "Llantas Montadas", "Llantas Montadas", "ParametrosLlantasMontadas", "KvlLan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 141, "Estadístico de Llantas", "Estadístico de Llantas", "EstadisticoLlantas", "KvlLan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Menu, 142, "&0. Mantenimiento", "", "", "", 0, Shown::Always, false, true, StdItem::None},
    {MenuKind::Item, 143, "Refacciones", "Refacciones", "BrowseKVL05100", "KvlCom", 25000, Shown::Never, false, false, StdItem::None},
    {MenuKind::Item, 144, "Unidades de Medida", "Unidades de Medida", "BrowseKVL00900", "KvlCom", 25000, Shown::Never, false, false, StdItem::None},
    {MenuKind::Item, 145, "Clasificadores", "Clasificadores de Refacciones", "BrowseKVL05200", "KvlCom", 25000, Shown::Never, false, false, StdItem::None},
    {MenuKind::Separator, 146, "", "", "", "", 0, Shown::Never, false, false, StdItem::None},
    {MenuKind::Item, 147, "Tareas de Mantenimiento", "Tareas de Mantenimiento", "BrowseKVL09100", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 148, "Tipos de Tareas", "Tipos de Tareas", "BrowseKVL09200", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 149, "Clasificaciones de Tareas", "Clasificaciones de Tareas", "BrowseKVL09300", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 150, "Planes de Mantenimiento", "Planes de Mantenimiento", "BrowseKVL09400", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 151, "Asociación de Planes", "Asociación de Planes", "AsociacionPlanes", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 152, "Registro de Ultimos Mantenimientos", "Registro de Ultimos Mantenimientos", "UltimosMantenimientos", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 153, "Captura Horas de Servicio", "Captura Horas de Servicio", "BrowseKVL09720", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 154, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 155, "Herramientas", "Herramientas", "BrowseKVL09500", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 156, "Clasificaciones de Herramientas", "Clasificaciones de Herramientas", "BrowseKVL09510", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 157, "Préstamos de Herramientas", "Préstamos de Herramientas", "BrowseKVL09600", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 158, "Devolución de Préstamos", "Devolución de Préstamos", "DevolucionPrestamos", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 321, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 159, "Recepción de Unidades", "Recepción de Unidades", "BrowseKVL09920", "KvlMan", 25000, Shown::Workshop, true, false, StdItem::None},
    {MenuKind::Item, 160, "Ordenes de Mantenimiento", "Ordenes de Mantenimiento", "BrowseKVL09800", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 161, "Asignación de Recursos", "Asignación de Recursos", "AsignaRecursos", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 162, "Cierre de Ordenes", "Cierre de Ordenes de Mantenimiento", "CierreOrdenes", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 163, "Afectación de Ordenes", "Afectación de Ordenes del Almacén", "AfecOrdenes", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 164, "Relación de Ordenes", "Relación de Ordenes de Mantenimiento", "ParametrosOrdenes", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 165, "Relación de Mantenimientos", "Relación de Tareas de Mantenimiento", "ParametrosTareas", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 166, "Auxiliar de Refacciones", "Auxiliar de Refacciones", "ParametrosAuxRefacciones", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 167, "Pronóstico de Compras", "Pronóstico de Compras", "ParametrosPronostico", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 168, "Estadístico de Mantenimiento", "Estadístico de Mantenimiento", "ParametrosEstaMtto", "KvlMan", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Menu, 169, "&A. Almacén", "", "", "", 0, Shown::Always, false, true, StdItem::None},
    {MenuKind::Item, 170, "Refacciones", "Refacciones de Almacén", "BrowseKVL05100", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 171, "Unidades de Medida", "Unidades de Medida de Almacén", "BrowseKVL00900", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 172, "Clasificadores", "Clasificadores de Refacciones Almacén", "BrowseKVL05200", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 173, "Tipos de Movimientos", "Tipos de Movimientos de Almacén", "BrowseKVL05700", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 322, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 174, "Captura Movimientos", "Captura Movimientos de Almacén", "BrowseKVL05800", "KvlInv", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 175, "Inventario Teórico", "Inventario Teórico", "ParametrosInventarioTeorico", "KvlInv", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 176, "Captura Inventario Físico", "Captura Inventario Físico", "BrowseKVL05420", "KvlInv", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 177, "Cierre de Almacén", "Cierre de Almacén", "ParametrosCierreAlmacen", "KvlInv", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 323, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 178, "Reporte de Existencias", "Reporte de Existencias", "ParametrosExistencia", "KvlInv", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 179, "Auxiliar de Almacén", "Auxiliar de Almacén", "ParametrosAuxiliarAlmacen", "KvlInv", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 180, "Diario de Movimientos", "Diario de Movimientos de Almacén", "ParametrosDiarioAlmacen", "KvlInv", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 181, "Formas de Inventario", "Formas de Inventario", "ParametrosFormasInventario", "KvlInv", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 182, "Sugerencia de Compras", "Sugerencia de Compras", "ParametrosSugerenciaCompras", "KvlInv", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 324, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 183, "Revisión de Almacén", "Revisión de Almacén", "ParametrosRevisionAlmacen", "KvlInv", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Menu, 184, "&A. Utilerias", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 185, "Fecha de Captura", "Fecha de Captura", "ActualizaFechaDocumento", "KvlVen", -1, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 186, "Consulta Vencimientos", "Consulta Vencimientos de Licencias, Seguros, Mantenimientos y Trámites", "ConsultaVencimientos", "KvlVen", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 325, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 187, "Revisión de Documentos", "Revisión de Documentos", "ParametrosRevision", "KvlVen", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 188, "Revisión de Cuentas por Cobrar", "Revisión de Cuentas por Cobrar", "RevisaInformacion", "KvlCar", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 189, "Eliminación de Documentos", "Eliminación de Documentos", "ParametrosEliminacion", "KvlVen", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 190, "Eliminación de Cuentas por Cobrar", "Eliminación de Cuentas por Cobrar", "EliminaInformacion", "KvlCar", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 191, "Cambia Liquidaciones", "Cambia Liquidaciones", "CambiaLiquidaciones", "KvlVen", 25000, Shown::Waybill, false, false, StdItem::None},
    {MenuKind::Item, 192, "Actualiza Cancelaciones", "Actualiza Cancelaciones", "ActualizaCancelaciones", "KvlVen", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 193, "Cancelación de Folios", "Cancelacion de Folios", "CancelaFolios", "KvlVen", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 194, "Sincronización de Información", "Sincronización de Información", "SincronizaInformacion", "KvlVen", 25000, Shown::SiblingFiles, false, false, StdItem::None},
    {MenuKind::Item, 195, "Afectación de Notas", "Afectación de Notas", "AfectaNotas", "KvlLiq", 25000, Shown::SiblingFiles, false, false, StdItem::None},
    {MenuKind::Item, 196, "Importación de Catálogos", "Importación de Catálogos", "ImportaRutas", "KvlVen", 25000, Shown::Waybill, false, false, StdItem::None},
    {MenuKind::Item, 197, "Importación de Cuentas por Cobrar", "Importación de Cuentas por Cobrar", "ImportaMovimiento", "KvlVen", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 198, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 199, "Definición Contable", "Definición Contable", "UpdateKVL22000", "KvlVen", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 200, "Genera Pólizas de Tráfico", "Genera Pólizas de Tráfico", "GeneraPolizasTrafico", "KvlLiq", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 201, "Cambios y Bajas a Pólizas", "Cambios y Bajas a Pólizas", "BrowseKVL01880", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 202, "Transferencia de Pólizas", "Transferencia de Pólizas", "TransfierePolizas", "KvlCom", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 326, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 203, "Opciones del Sistema", "Opciones del Sistema", "BrowseKVL91000", "KvlVen", 25000, Shown::Supervisor, false, false, StdItem::None},
    {MenuKind::Item, 204, "Permisos de Accesos", "Permisos de Accesos", "BrowseKVL91100", "KvlVen", 25000, Shown::Supervisor, false, false, StdItem::None},
    {MenuKind::Item, 205, "Bitácora de Accesos", "Bitácora de Accesos", "BrowseKVL91300", "KvlVen", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Separator, 327, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 206, "Actualiza Password", "Actualiza Password", "BrowseKVL01600PAS", "KvlVen", 25000, Shown::Supervisor, false, false, StdItem::None},
    {MenuKind::Item, 207, "Cambia Password", "Cambia Password", "CambiaPassword", "KvlVen", 25000, Shown::Always, false, false, StdItem::None},
    {MenuKind::Menu, 208, "&B. Ventana", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 209, "&Mosaico", "Organiza todas las ventanas abiertas", "", "", 0, Shown::Always, false, false, StdItem::Tile},
    {MenuKind::Item, 210, "&Cascada", "Apila todas las ventanas abiertas", "", "", 0, Shown::Always, false, false, StdItem::Cascade},
    {MenuKind::Separator, 328, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 211, "&Organizar Iconos", "Organiza todos los iconos de la ventanas minimizadas", "", "", 0, Shown::Always, false, false, StdItem::ArrangeIcons},
    {MenuKind::Menu, 212, "&C. Ayuda", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 213, "&Contenido", "Ver el contenido de la ayuda", "", "", 0, Shown::Always, false, false, StdItem::Help},
    {MenuKind::Separator, 329, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 214, "&Buscar ayuda sobre...", "Buscar ayuda sobre un tema", "", "", 0, Shown::Always, false, false, StdItem::Help},
    {MenuKind::Item, 215, "Como &usar la ayuda", "Cómo usar la ayuda", "", "", 0, Shown::Always, false, false, StdItem::Help},
    {MenuKind::Separator, 216, "", "", "", "", 0, Shown::Always, false, false, StdItem::None},
    {MenuKind::Item, 217, "Acerca de ...", "", "AcercadeKavrel", "KvlVen", 25000, Shown::Always, false, false, StdItem::None},
};

// Turns the rule in an entry's shown field into a yes or no for one layout. BuildMainMenu hands
// this test to the table, so it decides what is visible and not what exists: a hidden entry stays
// in kEntries with its number, and MainMenuEntry searches the same table without looking at a
// layout.
bool ShownBy(int rule, const MenuLayout& layout) {
  switch (rule) {
    // Used on single items, such as Rutas (40), and on the whole Tráfico menu (81). The items
    // under Tráfico are marked Always because the rule on the menu is the one that depends on the
    // layout.
    case Shown::Waybill: return layout.waybill;
    // The exact opposite of Waybill, so for a given layout one of the two rules holds and the
    // other does not. The Ventas menu relies on this: it has two items captioned Genera
    // Documentos, 68 under Workshop and 69 under Waybill, and shows just one of them.
    case Shown::Workshop: return !layout.waybill;
    // Governs the Cuentas por cobrar menu (45). The same layout flag sets the first number in
    // BuildMainMenu, so the two must keep agreeing: when this menu is hidden, its number 4 passes
    // to Ventas.
    case Shown::OwnReceivables: return layout.ownReceivables;
    // Guards the system options (203), the access permissions (204) and Actualiza Password (206).
    // Cambia Password (207), next to the last of these, is marked Always and is shown whatever
    // this flag says.
    case Shown::Supervisor: return layout.supervisor;
    // Keeps an entry declared but out of sight in each layout. Menus 59 and 107 use it, and so do
    // items 143 to 146 of Mantenimiento, three of which name the same procedures as items 170 to
    // 172 of Almacén.
    case Shown::Never: return false;
    // Takes Always and also the rules without a case of their own, Consolidation and SiblingFiles,
    // so items such as 67 and 194 are shown in each layout. A value newly added to Shown lands
    // here and is visible until it gets a case.
    default: return true;
  }
}

// The module menus in the order the numbering gives them numbers.
constexpr std::array<std::string_view, 6> kNumbered = {"Ventas", "Tráfico", "Taxis", "Llantas",
                                                       "Mantenimiento", "Almacén"};

// Strips the access key and number from a menu caption so that it can be compared with kNumbered:
// &5. Ventas gives Ventas and &A. Almacén gives Almacén. The result is a view into the caption
// passed in, so it must not outlive that text; the captions in kEntries are literals and last as
// long as the program.
std::string_view MenuName(std::string_view caption) {
  // The first dot followed by a space is taken, so a name that contained the same pair later on
  // would stay whole.
  const std::size_t dot = caption.find(". ");
  // A caption without that pair comes back unchanged. When the pair is found, both of its
  // characters exist, so dot + 2 is at most the length and substr cannot throw, even if nothing
  // follows the space.
  return dot == std::string_view::npos ? caption : caption.substr(dot + 2);
}

}  // namespace

// A view of the table itself in declaration order, with menus, items and separators alike and no
// layout applied. The table is constant and has static storage, so the span stays valid and
// callers need no copy.
std::span<const MenuEntry> MainMenuEntries() { return kEntries; }

const ui::MenuTable& MainMenu() {
  // Built on the first call and shared by all later ones; C++ guarantees that a local static is
  // initialised once even when several threads arrive together. Building it on demand also lets
  // code that runs during static initialisation use the menu. MenuProcedureFor is handed over as a
  // function, so changes to how names are resolved belong there and not in the table.
  static const ui::MenuTable table(kEntries, MenuProcedureFor);
  return table;
}

// The number is the unambiguous way to name an entry. Captions repeat across the table:
// Clasificadores stands under Catálogos (31), Mantenimiento (145) and Almacén (172).
const MenuEntry* MainMenuEntry(int no) { return MainMenu().Find(no); }

// The menu is needed beside the caption because items such as Refacciones and Tipos de Movimientos
// occur in more than one menu. The pair is still not unique in each case: Genera Documentos occurs
// twice under Ventas, as 68 and 69, and code that needs a particular one of them has to use the
// number.
const MenuEntry* MainMenuEntry(std::string_view menu, std::string_view caption) {
  return MainMenu().Find(menu, caption);
}

// Resolves the procedure name of an entry in two steps. Names with a dispatch target go to the
// document dispatcher, and the rest are looked up among the declared procedures. MainMenu gives
// this function to the table, so an item's procedure is resolved by the same rule wherever the
// table needs it.
ui::Procedure MenuProcedureFor(std::string_view name) {
  // This test has to come first: a name that has a target and is also a declared procedure goes
  // through the dispatcher, and with the order reversed it would be started directly.
  if (!DispatchTarget(name).empty()) return DocumentDispatcher(name);
  // FindProcedure is given a std::string, so the view is copied here; a string_view does not
  // convert to one by itself.
  return ui::FindProcedure(std::string(name));
}

// The answer comes from the same table that starts the items, and so from the same name
// resolution. The entry should be one of kEntries, for instance one returned by MainMenuEntry.
bool MenuItemWorks(const MenuEntry& e) { return MainMenu().Works(e); }

// Makes the menu controls for one layout by passing two functions to the table: the first says
// whether an entry is shown, the second adjusts the control made for it. Both refer to layout and
// counter of this call, so they are good only while the call lasts. The numbering starts afresh
// each time, and kEntries is not changed, so menus can be built for different layouts one after
// the other.
std::vector<ui::Control> BuildMainMenu(const MenuLayout& layout) {
  // The first number for the module menus. Archivo, Editar and Catálogos hold 1 to 3, and Cuentas
  // por cobrar holds 4 when it is shown, so Ventas starts at 5; without that menu Ventas takes 4
  // and no gap is left.
  int counter = layout.ownReceivables ? 5 : 4;
  return MainMenu().Build([&](const MenuEntry& e) { return ShownBy(e.shown, layout); },
                          [&](const MenuEntry& e, ui::Control& menu) {
                            // Hidden menus must leave before the counter moves. With own
                            // receivables but no waybill, Tráfico is hidden and Taxis takes 6,
                            // Llantas 7, Mantenimiento 8 and Almacén 9. This relies on hidden
                            // being already set when the table calls this function. Menus not
                            // marked renumbered, such as Archivo and Utilerias, keep the caption
                            // they were declared with.
                            if (!e.renumbered || menu.hidden) return;
                            // Taken from the declared caption and not from menu.text, so the name
                            // does not depend on what the control's text holds by now.
                            const std::string_view name = MenuName(e.caption);
                            // kNumbered serves here as a list of accepted names. The number itself
                            // follows the order in which the table hands over the menus, so the
                            // module menus in kEntries have to stand in the same order as this
                            // list. A menu marked renumbered but missing from the list would keep
                            // its declared caption and use up no number; a new module menu
                            // therefore needs both the mark and a place in the list.
                            for (std::string_view n : kNumbered)
                              if (n == name) {
                                // The ampersand makes the digit the access key. The remainder
                                // keeps it to one digit: with own receivables and waybill both on,
                                // the six menus get 5, 6, 7, 8, 9 and, for counter 10, 0 for
                                // Almacén. Almacén is shown in each layout and so loses its
                                // declared letter A, which leaves that key to Utilerias.
                                menu.text = "&" + std::to_string(counter % 10) + ". " + std::string(name);
                                // Advanced only after a match. The names in kNumbered differ from
                                // one another, so a menu matches at most once and uses a single
                                // number although the loop has no break.
                                ++counter;
                              }
                          });
}

// Puts the configured nouns into the captions that speak of units, trailers, drivers and partners.
// GLO.NOMBRES must be filled beforehand, and the window must already hold the menu, since its
// controls are addressed by entry number. The new texts are worked out from the declared captions
// and not from those on the screen, so a second call after the nouns change gives the right result
// again. MainMenuEntry goes on finding the items by their declared captions.
void RewriteNounCaptions(ui::Window& frame) {
  // Plurals are made once and reused in the pairs below. Elements 1, 2 and 3 are the nouns that
  // the expiry notices also put before unit, trailer and driver names; element 4 replaces Socios.
  const std::string n1 = NounPlural(GLO.NOMBRES[1].View()), n2 = NounPlural(GLO.NOMBRES[2].View()),
                    n3 = NounPlural(GLO.NOMBRES[3].View()), n4 = NounPlural(GLO.NOMBRES[4].View());
  // Each pair holds a declared caption without its ampersand and the text that takes its place. If
  // the plural of the first noun is Tractores, Unidades becomes Tractores and Tipos de Unidades
  // becomes Tipos de Tractores. A changed caption in kEntries must be changed here too, or the
  // item silently keeps its declared text.
  const std::pair<const char*, std::string> captions[] = {
      {"Operadores", n3},
      {"Tipos de Operadores", "Tipos de " + n3},
      {"Tipos de Unidades", "Tipos de " + n1},
      {"Unidades", n1},
      {"Tipos de Remolques", "Tipos de " + n2},
      {"Remolques", n2},
      {"Socios", n4},
      {"Asignación de Unidades", "Asignación de " + n1},
      {"Movimientos de Operadores", "Movimientos de " + n3},
      {"Historial de Operadores", "Historial de " + n3},
      {"Inventario de Unidades", "Inventario de " + n1},
      {"Recepción de Unidades", "Recepción de " + n1},
  };
  // An entry needs both the relabelled mark and a pair with exactly its caption; Rutas (40) is
  // marked but has no pair and keeps its text. The captions in the pairs are all different, so
  // each entry is written at most once. The layout is not consulted, so items it hides are written
  // as well. Only the text property is set, and the longer description of the item stays as
  // declared.
  for (const MenuEntry& e : kEntries)
    if (e.relabelled)
      for (const auto& [declared, caption] : captions)
        if (ui::WithoutAmpersand(e.caption) == declared) frame.Set(e.no, ui::Prop::Text, caption);
}

// Starts the item by its entry number, the same one RewriteNounCaptions uses for the control, so a
// number that comes from the window can be passed on as it is. The layout is not checked here:
// hiding an item keeps it out of the menu, but this function would still pass its number to the
// table. The result is the table's own answer.
bool DispatchMenuItem(int no) { return MainMenu().Start(no); }

}  // namespace kvl
