/*
 * Points the global file-name slots at one company's tables by joining a folder prefix to the
 * names in a fixed list. The company record has to be in KAVREL first: AsignaArchivosEmpresa takes
 * the two folders from it and BindCompanyFiles writes the slots. TakeCompanyGlobals copies the few
 * company values that other code reads from GLO. Nothing is opened here, so a wrong folder shows
 * up later, when a table is opened; callers therefore bind first and open the company's tables
 * afterwards.
 */
#include "startup/binding.h"

#include "tables/control.h"
#include "runtime/core/text.h"

namespace kvl {

// The list is built on the first call and shared from then on, so the returned reference stays
// valid between calls. The element numbers are written out because they can't be worked out from
// the file names: COM 19 is KVL00900 while COM 20 goes back to KVL00150, and VEN 22 is KVL02500
// after VEN 21, KVL02910. COM has no element 22 here, and COM[24] is set by the company window, so
// binding a company leaves both as they are.
const std::vector<CompanySlot>& CompanySlots() {
  // The sibling systems first, then the data folder's families in order.
  // GLO:LLAN[6] names "KVL04510.Kdt", the file of table KVL04500; some
  // elements name files no table is declared on and are set all the same.
  static const std::vector<CompanySlot> slots = {
      {"VORN", 1, "Ordel\\SBA0100.Kdt", true},
      {"VORN", 2, "Pravin\\SBB5000.Kdt", true},
      {"VORN", 3, "Quismo\\SBC4100.Kdt", true},
      {"VORN", 4, "Rendal\\SBD0100.Kdt", true},
      {"VORN", 5, "Rendal\\SBD0900.Kdt", true},
      {"VORN", 6, "Rendal\\SBD0910.Kdt", true},
      {"VORN", 7, "Sutrak\\SBE0100.Kdt", true},
      {"COM", 1, "KVL00100.Kdt", false}, {"COM", 2, "KVL00110.Kdt", false}, {"COM", 3, "KVL00120.Kdt", false},
      {"COM", 4, "KVL00130.Kdt", false}, {"COM", 5, "KVL00140.Kdt", false}, {"COM", 6, "KVL00200.Kdt", false},
      {"COM", 7, "KVL00300.Kdt", false}, {"COM", 8, "KVL00400.Kdt", false}, {"COM", 9, "KVL00410.Kdt", false},
      {"COM", 10, "KVL00420.Kdt", false}, {"COM", 11, "KVL00440.Kdt", false}, {"COM", 12, "KVL00500.Kdt", false},
      {"COM", 13, "KVL00600.Kdt", false}, {"COM", 14, "KVL00610.Kdt", false}, {"COM", 15, "KVL00700.Kdt", false},
      {"COM", 16, "KVL00800.Kdt", false}, {"COM", 17, "KVL00810.Kdt", false}, {"COM", 18, "KVL00820.Kdt", false},
      {"COM", 19, "KVL00900.Kdt", false}, {"COM", 20, "KVL00150.Kdt", false}, {"COM", 21, "KVL00160.Kdt", false},
      {"COM", 23, "KVL91100.Kdt", false},
      {"CAR", 1, "KVL01000.Kdt", false}, {"CAR", 2, "KVL01100.Kdt", false}, {"CAR", 3, "KVL01110.Kdt", false},
      {"CAR", 4, "KVL01200.Kdt", false}, {"CAR", 5, "KVL01300.Kdt", false}, {"CAR", 6, "KVL01400.Kdt", false},
      {"CAR", 7, "KVL01500.Kdt", false}, {"CAR", 8, "KVL01600.Kdt", false}, {"CAR", 9, "KVL01700.Kdt", false},
      {"CAR", 10, "KVL01720.Kdt", false}, {"CAR", 11, "KVL01730.Kdt", false}, {"CAR", 12, "KVL01740.Kdt", false},
      {"CAR", 13, "KVL01800.Kdt", false}, {"CAR", 14, "KVL01810.Kdt", false}, {"CAR", 15, "KVL01820.Kdt", false},
      {"CAR", 16, "KVL01840.Kdt", false}, {"CAR", 17, "KVL01850.Kdt", false}, {"CAR", 18, "KVL01880.Kdt", false},
      {"CAR", 19, "KVL01890.Kdt", false}, {"CAR", 20, "KVL01900.Kdt", false}, {"CAR", 21, "KVL01910.Kdt", false},
      {"PRO", 1, "KVL06000.Kdt", false}, {"PRO", 2, "KVL06100.Kdt", false}, {"PRO", 3, "KVL06110.Kdt", false},
      {"PRO", 4, "KVL06200.Kdt", false}, {"PRO", 5, "KVL06300.Kdt", false}, {"PRO", 6, "KVL06400.Kdt", false},
      {"PRO", 7, "KVL06500.Kdt", false}, {"PRO", 8, "KVL06600.Kdt", false}, {"PRO", 9, "KVL06700.Kdt", false},
      {"PRO", 10, "KVL06800.Kdt", false}, {"PRO", 11, "KVL06810.Kdt", false}, {"PRO", 12, "KVL06820.Kdt", false},
      {"PRO", 13, "KVL06840.Kdt", false}, {"PRO", 14, "KVL06850.Kdt", false},
      {"VEN", 1, "KVL02000.Kdt", false}, {"VEN", 2, "KVL02100.Kdt", false}, {"VEN", 3, "KVL02110.Kdt", false},
      {"VEN", 4, "KVL02120.Kdt", false}, {"VEN", 5, "KVL02130.Kdt", false}, {"VEN", 6, "KVL02140.Kdt", false},
      {"VEN", 7, "KVL02200.Kdt", false}, {"VEN", 8, "KVL02300.Kdt", false}, {"VEN", 9, "KVL02400.Kdt", false},
      {"VEN", 10, "KVL02700.Kdt", false}, {"VEN", 11, "KVL02710.Kdt", false}, {"VEN", 12, "KVL02800.Kdt", false},
      {"VEN", 13, "KVL02810.Kdt", false}, {"VEN", 14, "KVL02820.Kdt", false}, {"VEN", 15, "KVL02830.Kdt", false},
      {"VEN", 16, "KVL02840.Kdt", false}, {"VEN", 17, "KVL02860.Kdt", false}, {"VEN", 18, "KVL02870.Kdt", false},
      {"VEN", 19, "KVL02880.Kdt", false}, {"VEN", 20, "KVL02900.Kdt", false}, {"VEN", 21, "KVL02910.Kdt", false},
      {"VEN", 22, "KVL02500.Kdt", false}, {"VEN", 23, "KVL02510.Kdt", false}, {"VEN", 24, "KVL02520.Kdt", false},
      {"KVL", 1, "KVL03000.Kdt", false}, {"KVL", 2, "KVL03100.Kdt", false}, {"KVL", 3, "KVL03110.Kdt", false},
      {"KVL", 4, "KVL03120.Kdt", false}, {"KVL", 5, "KVL03200.Kdt", false}, {"KVL", 6, "KVL03210.Kdt", false},
      {"KVL", 7, "KVL03230.Kdt", false}, {"KVL", 8, "KVL03240.Kdt", false}, {"KVL", 9, "KVL03300.Kdt", false},
      {"KVL", 10, "KVL03310.Kdt", false}, {"KVL", 11, "KVL03340.Kdt", false}, {"KVL", 12, "KVL03400.Kdt", false},
      {"KVL", 13, "KVL03410.Kdt", false}, {"KVL", 14, "KVL03420.Kdt", false}, {"KVL", 15, "KVL03430.Kdt", false},
      {"KVL", 16, "KVL03500.Kdt", false}, {"KVL", 17, "KVL03600.Kdt", false}, {"KVL", 18, "KVL03610.Kdt", false},
      {"KVL", 19, "KVL03620.Kdt", false}, {"KVL", 20, "KVL03640.Kdt", false}, {"KVL", 21, "KVL03700.Kdt", false},
      {"KVL", 22, "KVL03800.Kdt", false}, {"KVL", 23, "KVL03810.Kdt", false}, {"KVL", 24, "KVL03820.Kdt", false},
      {"KVL", 25, "KVL03830.Kdt", false}, {"KVL", 26, "KVL03900.Kdt", false}, {"KVL", 27, "KVL03910.Kdt", false},
      {"KVL", 28, "KVL03920.Kdt", false}, {"KVL", 29, "KVL03930.Kdt", false}, {"KVL", 30, "KVL03940.Kdt", false},
      {"KVL", 31, "KVL03950.Kdt", false}, {"KVL", 32, "KVL03960.Kdt", false}, {"KVL", 33, "KVL43400.Kdt", false},
      {"KVL", 34, "KVL43920.Kdt", false}, {"KVL", 35, "KVL43940.Kdt", false},
      {"ALM", 1, "KVL05000.Kdt", false}, {"ALM", 2, "KVL05100.Kdt", false}, {"ALM", 3, "KVL05110.Kdt", false},
      {"ALM", 4, "KVL05120.Kdt", false}, {"ALM", 5, "KVL05140.Kdt", false}, {"ALM", 6, "KVL05200.Kdt", false},
      {"ALM", 7, "KVL05210.Kdt", false}, {"ALM", 8, "KVL05300.Kdt", false}, {"ALM", 9, "KVL05400.Kdt", false},
      {"ALM", 10, "KVL05410.Kdt", false}, {"ALM", 11, "KVL05420.Kdt", false}, {"ALM", 12, "KVL05500.Kdt", false},
      {"ALM", 13, "KVL05510.Kdt", false}, {"ALM", 14, "KVL05600.Kdt", false}, {"ALM", 15, "KVL05610.Kdt", false},
      {"ALM", 16, "KVL05700.Kdt", false}, {"ALM", 17, "KVL05800.Kdt", false}, {"ALM", 18, "KVL05810.Kdt", false},
      {"NOM", 1, "KVL07400.Kdt", false}, {"NOM", 2, "KVL07410.Kdt", false}, {"NOM", 3, "KVL07420.Kdt", false},
      {"NOM", 4, "KVL07430.Kdt", false}, {"NOM", 5, "KVL07500.Kdt", false}, {"NOM", 6, "KVL07510.Kdt", false},
      {"CON", 1, "KVL08000.Kdt", false}, {"CON", 2, "KVL08100.Kdt", false}, {"CON", 3, "KVL08110.Kdt", false},
      {"CON", 4, "KVL08120.Kdt", false},
      {"LLAN", 1, "KVL04000.Kdt", false}, {"LLAN", 2, "KVL04100.Kdt", false}, {"LLAN", 3, "KVL04200.Kdt", false},
      {"LLAN", 4, "KVL04300.Kdt", false}, {"LLAN", 5, "KVL04400.Kdt", false}, {"LLAN", 6, "KVL04510.Kdt", false},
      {"LLAN", 7, "KVL04600.Kdt", false}, {"LLAN", 8, "KVL04700.Kdt", false}, {"LLAN", 9, "KVL04800.Kdt", false},
      {"LLAN", 10, "KVL04810.Kdt", false}, {"LLAN", 11, "KVL04820.Kdt", false}, {"LLAN", 12, "KVL04900.Kdt", false},
      {"MAN", 1, "KVL09000.Kdt", false}, {"MAN", 2, "KVL09100.Kdt", false}, {"MAN", 3, "KVL09110.Kdt", false},
      {"MAN", 4, "KVL09120.Kdt", false}, {"MAN", 5, "KVL09130.Kdt", false}, {"MAN", 6, "KVL09200.Kdt", false},
      {"MAN", 7, "KVL09300.Kdt", false}, {"MAN", 8, "KVL09400.Kdt", false}, {"MAN", 9, "KVL09410.Kdt", false},
      {"MAN", 10, "KVL09420.Kdt", false}, {"MAN", 11, "KVL09500.Kdt", false}, {"MAN", 12, "KVL09510.Kdt", false},
      {"MAN", 13, "KVL09600.Kdt", false}, {"MAN", 14, "KVL09610.Kdt", false}, {"MAN", 15, "KVL09700.Kdt", false},
      {"MAN", 16, "KVL09720.Kdt", false}, {"MAN", 17, "KVL09800.Kdt", false}, {"MAN", 18, "KVL09900.Kdt", false},
      {"MAN", 19, "KVL09910.Kdt", false}, {"MAN", 20, "KVL09920.Kdt", false}, {"MAN", 21, "KVL09930.Kdt", false},
      {"TAX", 1, "KVL20000.Kdt", false}, {"TAX", 2, "KVL20100.Kdt", false}, {"TAX", 3, "KVL20200.Kdt", false},
      {"TAX", 4, "KVL20300.Kdt", false}, {"TAX", 5, "KVL20400.Kdt", false}, {"TAX", 6, "KVL20500.Kdt", false},
      {"TAX", 7, "KVL20600.Kdt", false}, {"TAX", 8, "KVL20700.Kdt", false}, {"TAX", 9, "KVL20720.Kdt", false},
      {"TAX", 10, "KVL20800.Kdt", false}, {"TAX", 11, "KVL20810.Kdt", false}, {"TAX", 12, "KVL20820.Kdt", false},
      {"TAX", 13, "KVL20830.Kdt", false}, {"TAX", 14, "KVL20850.Kdt", false}, {"TAX", 15, "KVL20860.Kdt", false},
      {"TAX", 16, "KVL20870.Kdt", false}, {"TAX", 17, "KVL20900.Kdt", false}, {"TAX", 18, "KVL20910.Kdt", false},
  };
  return slots;
}

// Both folders must already end in a separator, which the company form adds when a folder is
// picked. With "D:\Uno\" the slot COM[1] becomes "D:\Uno\KVL00100.Kdt"; with "D:\Uno" it would
// become "D:\UnoKVL00100.Kdt". A blank folder leaves the bare file name in the slot. Calling it
// again for another company overwrites the same slots, so nothing has to be unbound in between.
void BindCompanyFiles(std::string_view dataFolder, std::string_view siblingFolder) {
  // Clipped before the join, because blanks left at the end of a folder would land between it and
  // the file name. The copies own their text, so the loop does not depend on the views while it
  // writes the slots.
  const std::string data(text::Clip(dataFolder));
  const std::string sibling(text::Clip(siblingFolder));
  for (const CompanySlot& s : CompanySlots()) {
    // The slot is looked up by array name and element number. A pair that finds no slot is passed
    // over without a message and the rest are still bound, so a misspelt array name in the list
    // shows only as a slot that keeps its old value.
    FileSlot* slot = GlobalSlot(s.array, s.element);
    // The flag picks the prefix. With data folder "D:\Uno\" and sibling folder "D:\Otro\", VORN[1]
    // becomes "D:\Otro\Ordel\SBA0100.Kdt" and CAR[1] becomes "D:\Uno\KVL01000.Kdt". The sibling
    // names carry their own subfolder, so one prefix serves all seven.
    if (slot) *slot = (s.sibling ? sibling : data) + s.file;
  }
}

// KVL00025 is the data folder and KVL00030 the sibling-systems folder. The slots follow whatever
// record the buffer holds at the moment of the call, so the wanted company must be fetched before
// this; a later change to the buffer does not move the slots until it is called again.
void AsignaArchivosEmpresa() { BindCompanyFiles(KAVREL.KVL00025.View(), KAVREL.KVL00030.View()); }

// Keeps these values apart from the buffer, which is cleared and refilled while the company is in
// use. The company list depends on this: after the login it finds the chosen record again by
// GLO.NOMBRE, so this has to run while KAVREL still holds that company.
void TakeCompanyGlobals() {
  GLO.NOMBRE = KAVREL.KVL00003;
  GLO.LOGO = KAVREL.KVL00023;
  GLO.CARVORN = KAVREL.KVL00031;
}

}  // namespace kvl
