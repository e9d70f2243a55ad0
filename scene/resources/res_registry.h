// The resource registry: scene-object creators by type name, the scene
// layers drawn every frame, the views, a pool of list nodes and the one 2D
// drawing device. The pool starts with one block of 512 nodes and takes
// another block of 512 whenever it runs dry, so draw lists and listener
// lists are bounded by memory alone; Clear frees every block. One registry is made at start-up; its state is global
// and reached through the static calls. Main thread only.
//
// The registry only lists what it is given; the calls that build or drive a
// class of a room above this one are written beside that class: the layer
// calls in scene/scenes/scene_layers.cpp, the view calls in
// scene/device/view_list.cpp, the device calls in
// scene/device/device_registry.cpp, Init and the 2D registry (which make
// the scene-object creators and the device) in
// scene/assembly/registry_creators.cpp.
#pragma once
#include <cstdint>

#include "core/text/engine_string.h"
#include "core/util/link.h"

class core_cUpdater;
class zov_c2DDrawDevice;
class zov_c2DView;
class zov_cDisplayDevice;
class zov_cLinkNode;
class zov_cSceneObjectCreator;

enum { ZOV_LIST_NODE_COUNT = 512 };

class zov_cResRegistry {
 public:
  zov_cResRegistry();
  // Virtual operations, in this order.
  virtual void Clear();
  virtual ~zov_cResRegistry();
  // The device's Init with the argument: the main display, kept.
  virtual zov_cDisplayDevice* InitDevice(void* argument);
  // Kind 0 a zov_cScene, kind 1 a zov_c2DScene, in front of the layer list;
  // null for other kinds.
  virtual core_cUpdater* CreateLayer(int kind);
  virtual void DestroyLayer(core_cUpdater* layer);
  // The device's display factory over the profile's display size.
  virtual zov_cDisplayDevice* CreateDisplay();
  virtual void Spare(void* argument) {}

  zov_cResRegistry(const zov_cResRegistry&) = delete;
  zov_cResRegistry& operator=(const zov_cResRegistry&) = delete;

  static void Init();
  static void AddCreator(zov_cSceneObjectCreator* creator);
  static zov_cSceneObjectCreator* FindCreator(const core_cString& typeName);
  static zov_cSceneObjectCreator* GetCreatorList();
  static zov_cDisplayDevice* GetMainDisplay();
  static zov_c2DDrawDevice* GetDevice();
  static core_cUpdater* GetLayerList();
  // Each layer's per-frame tree update (Prepare), in list order. Drawing
  // happens in BeginFrame: the device refreshes the displays, whose views'
  // cameras draw their scenes.
  static void DrawLayers();
  // The device's per-frame reset and display refresh.
  static void BeginFrame();
  static zov_c2DView* CreateView(void* owner, zov_cLinkNode* display, int value, float topX, float topY,
                                 float width, float height, int ratio);
  static void DestroyView(zov_c2DView* view);
  static zov_c2DView* GetViewList();
  // A node from the free list with its payload and next link; a dry pool
  // first grows by a block. Null only when no block can be had (memory
  // short, the block limit reached, or the registry cleared).
  static core_cListNode* NewListNode(void* payload, core_cLink* next);
  // Blocks of ZOV_LIST_NODE_COUNT nodes made so far.
  static uint32_t GetListNodeBlockCount();
  // At most that many blocks (0: no limit). Tests use it to run the pool dry.
  static void SetListNodeBlockLimit(uint32_t blocks);
  static void FreeListNodes(core_cListNode* chain);
  static zov_cResRegistry* Get();

 protected:
  // The first block of the node pool (Init's part).
  static void MakeNodePool();

  // What the registry lists, shared by its calls in every room above.
  static zov_c2DDrawDevice* s_Device;
  static zov_cDisplayDevice* s_MainDisplay;
  static core_cUpdater* s_Layers;
  static zov_c2DView* s_Views;
};

class zov_cResRegistry2D : public zov_cResRegistry {
 public:
  zov_cResRegistry2D();
  void Clear() override {}
  static void AddDeviceAndCreators();
};
