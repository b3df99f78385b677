/*
 * Builds and runs the application's main window. Trafico makes the window with the menu from the
 * static table, hands it to a TraficoFrame and runs it; the frame's Init then loads the working
 * date from the settings and finishes the title and menu. Menu entries name their procedures as
 * text, so each name has to match one registered elsewhere, as Trafico itself is below.
 */
#include "traffic/trafico.h"

#include <string>

#include "data/frame/globals.h"
#include "tables/traffic_catalogs.h"
#include "runtime/abc/windows/menu_frame.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/output.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "traffic/kvlliq.h"
#include "traffic/settings.h"

namespace kvl {

namespace {

using ui::MenuKind;
using ui::StdItem;

// Stack size given to the procedures started from here, both by menu entries and by START.
constexpr int kStack = 25000;
// Used in place of a stack size, for an item that runs on the frame's own thread.
constexpr int kFrameThread = ui::kOnFrameThread;
// Named because Init refers to these entries by number; table and Init have to agree.
constexpr int kDateItem = 31, kAboutSeparator = 62, kAboutItem = 63;

// The four macros fill the entry's fields by position, so a change to the order of MenuEntry's
// fields must be made in each of them.
#define KVL_MENU(no, caption) {MenuKind::Menu, no, caption, "", "", "", 0, 0, false, false, StdItem::None}
#define KVL_ITEM(no, caption, message, procedure, stack) \
  {MenuKind::Item, no, caption, message, procedure, "", stack, 0, false, false, StdItem::None}
// The last argument is the bare enumerator: Cut becomes StdItem::Cut. Such items have no procedure
// name.
#define KVL_STD(no, caption, message, standard) \
  {MenuKind::Item, no, caption, message, "", "", 0, 0, false, false, StdItem::standard}
#define KVL_SEPARATOR(no) {MenuKind::Separator, no, "", "", "", "", 0, 0, false, false, StdItem::None}

// Entries hold no reference to a parent, so their order alone places an item under a menu; moving
// a line can move it to another menu. "Bancos de Depósito" is the one entry with a stack larger
// than kStack.
constexpr ui::MenuEntry kEntries[] = {
    KVL_MENU(1, "&1. Archivo"),
    KVL_ITEM(2, "Parámetros del Sistema", "Parámetros del Sistema", "UpdateKVL03000", kStack),
    KVL_STD(3, "&Configura Impresora ...", "Configura Impresora", PrintSetup),
    KVL_STD(4, "&Salir", "Salir de la aplicación", Close),
    KVL_MENU(5, "&2. Editar"),
    KVL_STD(6, "Cor&tar", "Cortar", Cut),
    KVL_STD(7, "&Copiar", "Copiar", Copy),
    KVL_STD(8, "&Pegar", "Pegar", Paste),
    KVL_MENU(10, "&3. Catálogos"),
    KVL_ITEM(11, "Socios", "Catálogo de Socios", "BrowseKVL03100", kStack),
    KVL_ITEM(12, "Tipos de Unidades", "Catálogo de Tipos de Unidades", "BrowseKVL03200", kStack),
    KVL_ITEM(13, "Unidades", "Catálogo de Unidades", "BrowseKVL03210", kStack),
    KVL_ITEM(14, "Tipos de Remolques", "Catálogo de Tipos de Remolques", "BrowseKVL03300", kStack),
    KVL_ITEM(15, "Remolques", "Catálogo de Remolques", "BrowseKVL03310", kStack),
    KVL_ITEM(16, "Aseguradoras", "Catálogo de Aseguradoras", "BrowseKVL03500", kStack),
    KVL_ITEM(17, "Ciudades", "Catálogo de Ciudades", "BrowseKVL01200", kStack),
    KVL_ITEM(18, "Estados", "Catalogo de Estados", "BrowseKVL01300", kStack),
    KVL_ITEM(19, "Rutas", "Catálogo de Rutas", "BrowseKVL03400", kStack),
    KVL_ITEM(20, "Operadores", "Catálogo de Operadores", "BrowseKVL03600", kStack),
    KVL_ITEM(21, "Bancos de Depósito", "Catálogo de Bancos de Depósito", "BrowseKVL03700", 50000),
    KVL_ITEM(22, "Conceptos de Liquidación", "Catálogo de Conceptos de Liquidación", "BrowseKVL03800", kStack),
    KVL_ITEM(23, "Oficinas", "Catálogo de Oficinas", "BrowseKVL03810", kStack),
    KVL_ITEM(24, "Tipos de Combustible", "Catálogo de Tipos de Combustible", "BrowseKVL03820", kStack),
    KVL_MENU(30, "4. Movimientos"),
    KVL_ITEM(kDateItem, "Fecha de Captura", "Fecha de Captura", "ActualizaFechaTrafico", kFrameThread),
    KVL_ITEM(32, "Viajes", "Captura Viajes", "BrowseKVL03910", kStack),
    KVL_ITEM(33, "Notas de Combustible", "Captura Notas de Combustible", "BrowseKVL03940", kStack),
    KVL_ITEM(34, "Movimientos de Viajes", "Captura Movimientos de Viaje", "BrowseKVL03930", kStack),
    KVL_ITEM(35, "Liquidaciones", "Captura Liquidaciones", "BrowseKVL03900", kStack),
    KVL_MENU(40, "5. Reportes"),
    KVL_ITEM(41, "Cartas Porte Sin Salida", "Cartas Porte Sin Salida", "ParametrosCPSinSalida", kStack),
    KVL_ITEM(42, "Viajes Pendientes de Liquidar", "Viajes Pendientes de Liquidar", "ParametrosViajesSinLiquidar",
             kStack),
    KVL_ITEM(43, "Relación de Movimientos", "Relación de Movimientos", "ParametrosDiarioMovimientos", kStack),
    KVL_ITEM(44, "Inventario de Unidades", "Inventario de Unidades", "", 0),
    KVL_ITEM(45, "Relación de Ingresos", "Relación de Ingresos", "ParametrosRelacionIngresos", kStack),
    KVL_MENU(50, "&6. Utilerías"),
    KVL_MENU(51, "&7. Ventana"),
    KVL_STD(52, "&Mosaico", "Organiza todas las ventanas abiertas", Tile),
    KVL_STD(53, "&Cascada", "Apila todas las ventanas abiertas", Cascade),
    KVL_STD(54, "&Organizar Iconos", "Organiza todos los iconos de la ventanas minimizadas", ArrangeIcons),
    KVL_MENU(58, "&8. Ayuda"),
    KVL_STD(59, "&Contenido", "Ver el contenido de la ayuda", Help),
    KVL_STD(60, "&Buscar ayuda sobre...", "Buscar ayuda sobre un tema", Help),
    KVL_STD(61, "Como &usar la ayuda", "Cómo usar la ayuda", Help),
    KVL_SEPARATOR(kAboutSeparator),
    KVL_ITEM(kAboutItem, "Acerca de . . .", "", "", 0),
};

#undef KVL_MENU
#undef KVL_ITEM
#undef KVL_STD
#undef KVL_SEPARATOR

// The leading blanks set the word apart from the name put before it.
const std::string kTitleTail = "           TRAFICO";

struct TraficoFrame : MenuFrame {
  TraficoFrame() : MenuFrame(TraficoMenu()) {}

  int Init() override {
    // The base class goes first; on any level but Benign nothing below runs and the level is
    // passed on.
    const int level = MenuFrame::Init();
    if (level != Level::Benign) return level;
    FileManager& settings = *Access::KVL03000;
    // If the settings do not open, the frame still starts, with the date left as it was.
    if (settings.Open() == Level::Benign) {
      if (ReadTrafficSettings()) {
        // This becomes the working date, which new trips opened from shipments also store. If it
        // is not today's, the date item is posted so the user can confirm or change it.
        GLO.KVLFECHA = CTRA.KVL03001;
        // As if chosen, once the frame has opened.
        if (GLO.KVLFECHA != Today()) Win->Post(ui::EventKind::Accepted, kDateItem);
      } else {
        // No settings could be read, so their form is started on a thread of its own while the
        // frame goes on opening.
        ui::START(UpdateKVL03000, kStack);
      }
      // Pairs with the successful Open above, on both branches.
      settings.Close();
    }
    // The separator goes along with the item, since it would otherwise be left with nothing below
    // it.
    if (ui::ShowWallpaper(*Win, "Fondo.jpg")) {
      Win->Hide(kAboutItem);
      Win->Hide(kAboutSeparator);
    }
    // Replaces the placeholder title given in Trafico.
    Win->SetTitle(std::string(text::Clip(GLO.NOMBRE.View())) + kTitleTail);
    return level;
  }

  void PrintSetup() override {
    std::string printer = report::DefaultPrinterName();
    // The chosen printer becomes the default only when the dialog is accepted; on cancel the
    // present one stays.
    if (ui::PRINTERSETUP("Configura Impresora", printer)) report::SetDefaultPrinterName(printer);
  }
};

const ui::ProcedureRegistration registration("Trafico", Trafico);

}  // namespace

std::span<const ui::MenuEntry> TraficoMenuEntries() { return kEntries; }

const ui::MenuTable& TraficoMenu() {
  // Built on the first call and then shared, so the window's menu bar and the frame's constructor
  // work from the same entries.
  static const ui::MenuTable table(kEntries);
  return table;
}

void Trafico() {
  ui::WindowModel m;
  m.title = "Application";
  m.kind = ui::WindowKind::Frame;
  m.resizable = m.maximizable = m.iconizable = true;
  m.icon = "KVL000.ICO";
  m.font = "MS Sans Serif";
  m.menubar = TraficoMenu().Build();
  // Declared before the frame, so it is destroyed after it and the frame's Win pointer stays valid
  // throughout.
  ui::Window window(m);
  TraficoFrame frame;
  // Win has to be set before Run, because Init posts to it, hides items in it and sets its title.
  frame.Win = &window;
  frame.Errors = KvlLiqLoad().GlobalErrors();
  frame.ProcedureName = "Trafico";
  frame.Run();
}

}  // namespace kvl
