// Identity of the KvlMan deliverable: the name its settings file and load
// object are known by.
namespace kvl {
extern "C" const char* KvlManLibraryName() { return "KvlMan"; }
}  // namespace kvl
