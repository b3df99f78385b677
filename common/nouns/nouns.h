// The configurable nouns (GLO.NOMBRES: 1 unit, 2 trailer, 3 driver,
// 4 partner) and their plurals, for every library's titles and captions.
//
// A text names a noun by its default word in braces: "Tipos de {Unidades}"
// reads "Tipos de Tractores" under the unit noun "Tractor"; without the
// braces the same text is what the default nouns read ("Tipos de
// Unidades"), so fixed texts such as permission options come from it too.
//
// Namespace kvl.
#pragma once

#include <string>
#include <string_view>

namespace kvl {

// The noun of GLO.NOMBRES element n (1 to 4), trailing blanks cut; the
// default word (Unidad, Remolque, Operador, Socio) when it is blank. Its
// plural is NounPlural's (data/frame/globals.h).
std::string Noun(int n);

// The text with each noun mark replaced by the noun in use: {Unidad},
// {Remolque}, {Operador}, {Socio} and their plurals {Unidades},
// {Remolques}, {Operadores}, {Socios}.
std::string WithNouns(std::string_view text);

// The text with the marks' braces taken away: what the default nouns read.
std::string WithDefaultNouns(std::string_view text);

}  // namespace kvl
