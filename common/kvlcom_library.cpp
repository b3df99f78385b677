// Identity of the KvlCom deliverable: the name its settings file and load
// object are known by.
namespace kvl {
extern "C" const char* KvlComLibraryName() { return "KvlCom"; }
}  // namespace kvl
