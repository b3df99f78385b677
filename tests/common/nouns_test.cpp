// The marks of the configurable nouns that titles carry.
#include <gtest/gtest.h>

#include <utility>

#include "common/nouns/nouns.h"
#include "data/frame/globals.h"

namespace kvl::nouns_test {
namespace {

TEST(Nouns, MarksReadTheNounsInUse) {
  const Globals saved = GLO;
  GLO.NOMBRES[1] = "Tractor";
  GLO.NOMBRES[2] = "Caja";
  GLO.NOMBRES[3] = "Chofer";
  GLO.NOMBRES[4] = "Dueño";
  const std::pair<const char*, const char*> cases[] = {
      {"Tipos de {Unidades}", "Tipos de Tractores"},
      {"Agrega Tipo de {Unidad}", "Agrega Tipo de Tractor"},
      {"{Remolques} y {Remolque}", "Cajas y Caja"},
      {"{Operadores}/{Socios}", "Choferes/Dueños"},
      {"{Socio}", "Dueño"},
      // What is no mark stays as written.
      {"{Camion} {Unidad", "{Camion} {Unidad"},
      {"Tipos de Unidades", "Tipos de Unidades"},
  };
  for (const auto& [text, read] : cases) EXPECT_EQ(WithNouns(text), read) << text;
  EXPECT_EQ(WithDefaultNouns("Tipos de {Unidades}"), "Tipos de Unidades");
  EXPECT_EQ(WithDefaultNouns("{Socio} {x}"), "Socio {x}");
  // A noun left blank reads as the default word.
  GLO.NOMBRES[1] = "";
  EXPECT_EQ(WithNouns("Tipos de {Unidades}"), "Tipos de Unidades");
  GLO = saved;
}

}  // namespace
}  // namespace kvl
