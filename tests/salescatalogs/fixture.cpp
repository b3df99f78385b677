// The dictionary fixture and the picker doubles of the parties' tests, built
// into this program too.
#include "../parties/parties_fixture.cpp"
