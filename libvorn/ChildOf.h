#ifndef TRACEFIT_LIBVORN_CHILDOF_H
#define TRACEFIT_LIBVORN_CHILDOF_H

namespace vorn {

// The plain back-pointer from a level of the structure tree to the container
// that holds it (the container owns the child, not the other way round). The
// container sets it when the child is added or copied into it; a copy of a
// child still names the source's container until then.
template <class Parent>
class ChildOf {
 public:
  Parent* getParent() const { return _parent; }
  void setParent(Parent* parent) { _parent = parent; }

 protected:
  ChildOf() = default;

 private:
  Parent* _parent = nullptr;
};

}  // namespace vorn

#endif
