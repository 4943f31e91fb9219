// The pictures live in the Qt resource system under ":/pictures/"; this file only gives the
// library a body so that the resource objects have a target to travel with.
namespace velmora {
int resourcesLinked() {
    return 1;
}
} // namespace velmora
