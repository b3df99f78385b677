// Identity of the KvlVen deliverable: the name its settings file and load
// object are known by.
namespace kvl {
extern "C" const char* KvlVenLibraryName() { return "KvlVen"; }
}  // namespace kvl
