// The page starts compiling the module first thing, while its scripts still load.
const compiledModule = typeof document === 'undefined' ? null
  : WebAssembly.compileStreaming(fetch('ljlab.wasm'))
    .catch(() => fetch('ljlab.wasm').then(r => r.arrayBuffer())
      .then(bytes => WebAssembly.compile(bytes)));

// Module options that instantiate the lab from a compiled WebAssembly.Module instead of
// fetching and compiling ljlab.wasm again (the page compiles it once for itself and the worker).
'use strict';
function fromCompiled(wasm) {
  return {
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then(instance => receive(instance, wasm));
      return {};
    },
  };
}
