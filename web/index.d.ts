// SPDX-License-Identifier: GPL-3.0-or-later
export interface TarnOptions {
  /** true, false or 'auto' (the default: threads where shared memory is available). */
  threads?: boolean | 'auto';
  /** A folder URL holding tarn-worker.js and dist/ (default: beside index.mjs). */
  base?: string | URL;
  /** The program's arguments (default ['--uci']). */
  args?: string[];
  /** The engine's standard error, line by line. */
  onStderr?: (line: string) => void;
}
export interface TarnEngine {
  /** Whether this engine runs the threaded build. */
  readonly threads: boolean;
  /** Sends one or more lines (UCI commands). */
  send(text: string): void;
  /** Each line the engine writes. */
  onLine: ((line: string) => void) | null;
  /** The engine's exit status after "quit". */
  onExit: ((status: number) => void) | null;
  onError: ((error: Error) => void) | null;
  /** Ends the worker at once. */
  terminate(): void;
}
export function threadsAvailable(): boolean;
export function Tarn(options?: TarnOptions): Promise<TarnEngine>;
export default Tarn;
