// The client catalog report's lines: the clients registered ("Altas") or
// deregistered ("Bajas") within a period, one line per contact link of the
// client (a link whose type does not exist is left out), or one line of its
// own without links. Only the client's first line carries its number, key,
// name, dates and the count of 1 that the totals add.
//
// Namespace kvl::client_catalog.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::client_catalog {

// "Tipo de Reporte:": "Altas" filters on the registration date; any other
// kind on the deregistration date, and a client never deregistered is left
// out.
bool InPeriod(std::string_view kind, LONG registered, LONG deregistered, LONG first, LONG last);

// Heading line 1: "Catálogo de Clientes, (Altas), ( 01/12/2010 - 31/12/2010 )"
// ("Fecha Inicial" and "Fecha Final" for a date of 0).
std::string TitleLine(std::string_view kind, LONG first, LONG last);

// One printed line (the report's queue).
struct Line {
  ULONG QNIVEL1C = 0;     // group value
  Str<30> QNIVEL;         // group description
  Str<50> QNNOMBRE;       // the client's name in every line (sort key)
  ULONG QNIDEN = 0;       // the client's number in every line (sort key)
  Str<6> QNALFA;          // the client's key in every line (sort key)
  ULONG QCLIENTE = 0;     // 1 in the client's first line: the count
  ULONG QIDENTIFICADOR = 0;
  Str<6> QIDENTALFA;
  Str<50> QNOMBRE;
  Str<20> QTIPOENLACE;    // the link type's name
  LONG QAREA = 0;         // long-distance code
  LONG QTELEFONO = 0;
  Str<40> QEMAIL;
  ULONG QFALTA = 0;       // registration date
  ULONG QFBAJA = 0;       // deregistration date
};

struct Client {
  ULONG number = 0;
  std::string key, name;
  LONG registered = 0, deregistered = 0;
  ULONG group = 0;
  std::string groupText;
};

// A contact link as read, its type's name looked up.
struct Link {
  ULONG type = 0;
  bool typeFound = false;
  std::string typeName;
  ULONG area = 0;
  LONG phone = 0;
  std::string email;
};

std::vector<Line> LinesOf(const Client& client, const std::vector<Link>& links);

// The client's contact links in the order of their key, each with its type.
std::vector<Link> LinksOf(ULONG client, std::string_view key);

// What "Enlaces" shows after the type's name (its first 15 characters):
// the area code in parentheses and the phone (each only when not 0), then
// the e-mail address, so that a link with both shows both.
std::string ContactText(const Line& line);
// The phone as up to four digits, a dash, two digits, a dash and two digits;
// blank when 0.
std::string PhoneText(LONG phone);

// Where a line goes in the queue of the order ("Numérico": number and key;
// "Alfabético": name; a grouping order: group value, then name); lines with
// equal keys keep the order they were added in.
bool Before(std::string_view order, const Line& a, const Line& b);

}  // namespace kvl::client_catalog
