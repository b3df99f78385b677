// Identity of the KvlCar deliverable: the name its settings file and load
// object are known by.
namespace kvl {
extern "C" const char* KvlCarLibraryName() { return "KvlCar"; }
}  // namespace kvl
