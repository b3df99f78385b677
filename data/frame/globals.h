// The process-wide globals every deliverable shares: selected company, logged-in
// user, capture dates, system switches, report headings and the name slots that
// say which file each table opens. Every string starts blank and every number 0.
//
// They are written by the procedures that own them (company selection, login,
// the main frame) and read by any thread, without a lock: each is set before
// the threads that read it start, or is a plain value whose last write wins.
#pragma once

#include "runtime/core/array.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

#include <string>
#include <string_view>

namespace kvl {

// One table's file name: folder and "KVL00100.Kdt". Wider than the company
// record's folders: the working and control folders are the machine's and
// are taken whole (a cut name opens another file).
using FileSlot = Str<260>;

struct Globals {
  Str<60> NOMBRE;          // legal name of the selected company
  Str<80> LOGO;            // logo of the selected company, for report headings
  BYTE CARVORN = 0;        // 1: receivables kept in the sibling receivables system
  ULONG USUACLAENTRO = 0;  // id of the logged-in collaborator
  Str<10> USUANOMENTRO;    // login name as typed
  BYTE ENTROSUPER = 0;     // 1: the logged-in collaborator is a supervisor
  LONG VENFECHA = 0;       // sales capture date
  LONG CARFECHA = 0;       // receivables capture date
  LONG KVLFECHA = 0;       // traffic capture date
  BYTE CARTAPORTE = 0;     // waybill switch of the sales settings
  Array<BYTE, 10> SIS{};   // system switches; [3] = 1 selects waybill mode
  Array<Str<15>, 4> NOMBRES;  // nouns for unit, trailer, driver and partner
  Str<4> OFICINA;          // office of the trip report asking for a waybill
  LONG INFORME = 0;        // number of that trip report
  Array<Str<100>, 5> ENCAB;   // heading lines of the report being printed
  Array<Str<100>, 10> RUTA;   // [1]: the last journal-transfer file written
  USHORT VERSION = 0;      // version number an About entry reports
  Str<20> TIPO;            // cleared by the About entries, read by nothing

  // Name slots, one array per family of tables.
  Array<FileSlot, 10> GEN;   // control-folder tables
  Array<FileSlot, 30> COM;   // common catalogs, access rights and log, text work files
  Array<FileSlot, 30> CAR;   // receivables, geography and collaborators
  Array<FileSlot, 30> PRO;   // supplier module
  Array<FileSlot, 30> VEN;   // sales and documents
  Array<FileSlot, 50> KVL;   // traffic
  Array<FileSlot, 30> ALM;   // warehouse
  Array<FileSlot, 10> NOM;   // wages and social security
  Array<FileSlot, 80> CON;   // accounting definitions of traffic
  Array<FileSlot, 30> LLAN;  // tyres
  Array<FileSlot, 30> MAN;   // maintenance
  Array<FileSlot, 30> TAX;   // taxis
  Array<FileSlot, 30> CRM;   // contacts (never filled)
  Array<FileSlot, 30> VORN;  // sibling systems' tables
};

// The one instance, owned by KvlGen.
extern Globals GLO;

// A name slot by its array ("COM") and 1-based element, or by the name a
// declaration gives it ("GLO:COM[12]"); nullptr when there is no such slot.
FileSlot* GlobalSlot(std::string_view array, int element);
FileSlot* GlobalSlot(std::string_view slotName);

// A noun's plural (one of NOMBRES): "s" after an unaccented vowel, "es"
// otherwise; trailing blanks left off.
std::string NounPlural(std::string_view noun);

}  // namespace kvl
