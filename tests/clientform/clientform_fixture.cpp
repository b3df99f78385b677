// The parties tests' fixture (dictionary, headless server, picker doubles),
// built into this program too.
#include "../parties/parties_fixture.cpp"
