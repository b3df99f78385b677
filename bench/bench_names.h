// Descriptions for benchmark rows: a word and a seven-digit number spread
// over the key range, so key order and description order differ.
#pragma once

#include <cstdio>
#include <string>

namespace kvl::bench {

inline std::string Name(int i) {
  static const char* words[] = {"ACEITE", "BALATA", "CADENA", "DISCO", "EMBRAGUE", "FILTRO", "GATO",
                                "HULE", "JUNTA", "LLANTA", "MANGUERA", "NIPLE", "PERNO", "QUINCE",
                                "RESORTE", "SELLO", "TUERCA", "VALVULA", "ZAPATA"};
  char num[16];
  std::snprintf(num, sizeof num, "%07d", static_cast<int>((static_cast<long long>(i) * 7919) % 1000003));
  return std::string(words[(i * 13) % 19]) + " " + num;
}

}  // namespace kvl::bench
