// The article tests' fixture (fresh tables, headless server, picker doubles),
// built into this program too.
#include "../articles/fixture.cpp"
