// The machine's Chromium and the flags it runs headless with: no GPU, WebGL 2
// on SwiftShader, nothing fetched in the background, no first-run pages.
import fs from 'node:fs';
import path from 'node:path';

// $SPHAERA_CHROMIUM, else chromium (or chromium-browser) on PATH.
export function findChromium() {
  const chosen = process.env.SPHAERA_CHROMIUM;
  if (chosen) {
    if (!fs.existsSync(chosen)) throw new Error(`SPHAERA_CHROMIUM names ${chosen}, which does not exist`);
    return chosen;
  }
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try { fs.accessSync(p, fs.constants.X_OK); return p; } catch {}
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set SPHAERA_CHROMIUM)');
}

// For launchPersistentContext: the user-data folder is the empty one given
// there. Playwright adds --no-sandbox itself when the sandbox is off, which
// it must be for root (the sandbox refuses to run as root).
export function launchOptions(executable) {
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  return {
    executablePath: executable,
    headless: true,
    chromiumSandbox: !asRoot,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  };
}
