// The desktop game under --control, for the tests that compare the two builds.
import { spawn } from 'node:child_process';
import readline from 'node:readline';

export class DesktopGame {
  // `binary`: the desktop crustline; `args`: more of its command line.
  constructor(binary, args) {
    this.process = spawn(binary, ['--offscreen', '--control', ...args], { stdio: ['pipe', 'pipe', 'pipe'] });
    this.stderr = '';
    this.process.stderr.on('data', (chunk) => { this.stderr += chunk; });
    this.lines = readline.createInterface({ input: this.process.stdout })[Symbol.asyncIterator]();
  }

  async send(line) {
    this.process.stdin.write(`${line}\n`);
    const { value, done } = await this.lines.next();
    if (done) throw new Error(`the desktop game ended before answering '${line}':\n${this.stderr.slice(-2000)}`);
    return JSON.parse(value);
  }

  async quit() {
    await this.send('quit');
    await new Promise((resolve) => this.process.on('exit', resolve));
  }
}
