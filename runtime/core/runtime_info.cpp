// Name of the platform layer, for diagnostics.
namespace kvl::rt {
const char* RuntimeName() { return "KvlRuntime"; }
}  // namespace kvl::rt
